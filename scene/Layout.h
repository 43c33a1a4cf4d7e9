// Where the piles lie, in table units from the centre of the table: portrait fits a phone
// (about 9:16), landscape a tablet or a desktop (16:9) with the cards 1.4 times larger.
// The right-hand layout puts the stock under the right thumb; left-hand mode mirrors x.
#pragma once

#include "engine/Math.h"

namespace layout {

constexpr engine::Vec2 REFERENCE{1080, 1920};
constexpr float COLUMN_STEP = 148;

// Portrait: foundations over columns 0-3, the waste over column 4 (its fan opens towards
// the stock's side), the stock over column 6.
constexpr float PORTRAIT_TOP_ROW = 700;
constexpr float PORTRAIT_TABLEAU = 470;
inline engine::Vec2 PortraitColumn(int i) { return {-444 + COLUMN_STEP * float(i), PORTRAIT_TABLEAU}; }
inline engine::Vec2 PortraitFoundation(int i) { return {-444 + COLUMN_STEP * float(i), PORTRAIT_TOP_ROW}; }
constexpr engine::Vec2 PORTRAIT_WASTE{148, PORTRAIT_TOP_ROW};
constexpr engine::Vec2 PORTRAIT_STOCK{444, PORTRAIT_TOP_ROW};

// Landscape: the foundations down the left side, the stock and the waste on the right,
// the tableau in the middle.
constexpr float ALBUM_COLUMN_STEP = 207;
constexpr float ALBUM_TOP = 690;
inline engine::Vec2 AlbumColumn(int i) { return {-621 + ALBUM_COLUMN_STEP * float(i), ALBUM_TOP}; }
inline engine::Vec2 AlbumFoundation(int i) { return {-1010, ALBUM_TOP - 300 * float(i)}; }
constexpr engine::Vec2 ALBUM_STOCK{1050, ALBUM_TOP};
constexpr engine::Vec2 ALBUM_WASTE{905, ALBUM_TOP - 330};

}  // namespace layout
