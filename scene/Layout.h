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

// What each layout needs of the screen, in table units: the piles, the deepest column
// they can grow (six face-down cards under a run from king to ace), the bars over and under
// the table, and a margin. The canvas fits this box into the window, so the cards are as
// large as the window lets them be; the layout's top edge (TOP) stays under the top bar
// and a window taller than the box leaves its extra room under the columns.
constexpr float TOP = 960;
constexpr float BAR_UNDER = 230;  // the bottom bar and its distance from the edge, at card scale 1
constexpr float MARGIN = 30;
constexpr float DEEPEST_FAN = 6 * 20 + 12 * 50;  // at card scale 1
constexpr float PORTRAIT_BOTTOM = PORTRAIT_TABLEAU - 194 / 2.f - DEEPEST_FAN - MARGIN - BAR_UNDER;
constexpr engine::Vec2 PORTRAIT_BOX{1080, TOP - PORTRAIT_BOTTOM};
constexpr float ALBUM_SCALE = 1.4f;
constexpr float ALBUM_BOTTOM = ALBUM_TOP - ALBUM_SCALE * (194 / 2.f + DEEPEST_FAN + BAR_UNDER) - MARGIN;
// Wide enough for the foundations on one side and the stock on the other, either hand.
constexpr float ALBUM_HALF_WIDTH = ALBUM_STOCK.x + ALBUM_SCALE * 138 / 2 + 20;
constexpr engine::Vec2 ALBUM_BOX{2 * ALBUM_HALF_WIDTH, TOP - ALBUM_BOTTOM};

}  // namespace layout
