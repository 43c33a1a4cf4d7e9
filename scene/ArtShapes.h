// Building blocks shared by the picture makers in scene/Art*.cpp and scene/CardArt.cpp:
// the suit outlines, the palette, text placement and the pieces of the court cards. Only
// the picture makers include this; the rest of the game asks CardArt for finished pictures.
#pragma once

#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Picture.h"
#include "engine/Raster.h"

namespace art {

// Palette. Red is a warm crimson and black a blue-tinged near-black: far enough apart in
// both hue and lightness to be told apart at a glance, and by colour-blind players too.
constexpr engine::Color RED = engine::Color::Hex(0xC8102E);
constexpr engine::Color RED_LIGHT = engine::Color::Hex(0xE0384F);
constexpr engine::Color RED_DARK = engine::Color::Hex(0x9A0B22);
constexpr engine::Color BLACK = engine::Color::Hex(0x1B1D24);
constexpr engine::Color BLACK_LIGHT = engine::Color::Hex(0x3A3F4C);
constexpr engine::Color GOLD = engine::Color::Hex(0xD9A82E);
constexpr engine::Color GOLD_LIGHT = engine::Color::Hex(0xF6D77A);
constexpr engine::Color GOLD_DARK = engine::Color::Hex(0x9C6F12);
constexpr engine::Color ROYAL_BLUE = engine::Color::Hex(0x2B4C9B);
constexpr engine::Color FACE_TOP = engine::Color::Hex(0xFFFEFA);
constexpr engine::Color FACE_BOTTOM = engine::Color::Hex(0xF3EFE4);
constexpr engine::Color FACE_BORDER = engine::Color::Hex(0x9A9890);

inline bool IsRed(int suit) { return suit == 1 || suit == 2; }
inline engine::Color SuitColor(int suit) { return IsRed(suit) ? RED : BLACK; }
engine::Color WithAlpha(engine::Color c, float a);
engine::Color Mix(engine::Color a, engine::Color b, float t);

// The suit's outline filling the box [-1, 1] x [-1, 1] (y down), visually centred.
// All contours run the same way, so a non-zero fill gives their union.
engine::Path SuitPath(int suit);
// The outline scaled to `height` drawing units and centred on `centre`.
engine::Path SuitPathAt(int suit, engine::Vec2 centre, float height);
// Fills a suit with its colour and a gentle top-lit gradient.
void DrawSuit(engine::Raster& r, int suit, engine::Vec2 centre, float height);
void DrawSuit(engine::Raster& r, int suit, engine::Vec2 centre, float height, const engine::Paint& paint);

// A new transparent picture of the given size.
std::shared_ptr<engine::Picture> NewPicture(int w, int h);

// Text drawn crisp: rendered at the pixel size it is shown at and placed on whole pixels.
// The text's cap height is `capHeight` drawing units; `box` is where its inked part lands.
// `squeeze` narrows it (0..1) and `maxWidth` (drawing units, 0 = any) caps its width;
// `maxHeight` caps the height of its ink, descenders included, by a smaller font.
struct TextPlacement {
    float capHeight = 10;
    float squeeze = 1;
    float maxWidth = 0;
    float maxHeight = 0;
    bool bold = true;
};
// Draws `text` with the top of its capitals at `top` and its centre at `centreX`.
// Returns the lower of the capitals' baseline and the inked part's bottom.
float DrawTextCentred(engine::Raster& r, const std::string& text, float centreX, float top,
                      const TextPlacement& how, engine::Color colour);

// A line of `width` following the outline of `path` at `gap` outside it (drawing units),
// as an engraver would echo a shape.
void StrokeOffset(engine::Raster& r, const engine::Path& path, float gap, float width, engine::Color colour);

// The framed court panel and the figure in it, for Jack (10), Queen (11) and King (12).
void DrawCourt(engine::Raster& r, int suit, int number, float x, float y, float w, float h);

}  // namespace art
