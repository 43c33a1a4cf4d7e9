// Pieces shared by the makers of the shop's pictures (scene/Store*.cpp): smooth noise,
// per-pixel tone changes, the vignette, and the frame of a card back. Only those files
// include this; the rest of the game asks StoreArt for finished pictures.
//
// Everything here may run on several threads at once, one picture per thread: nothing
// keeps state between calls, and no text is drawn (the font cache belongs to one thread).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Picture.h"
#include "engine/Raster.h"
#include "scene/CardArt.h"

namespace storeart {

// Integer hash of a lattice point, -1 .. 1: the same picture every run.
float Hash(int x, int y, std::uint32_t seed);
// Smooth value noise, -1 .. 1, on a lattice of spacing 1.
float Noise(float x, float y, std::uint32_t seed);
// Octaves of Noise, each twice as fine and half as strong; about -1 .. 1.
float Fractal(float x, float y, std::uint32_t seed, int octaves);

// Fills the whole picture (in pixels, whatever the transform).
void FillAll(engine::Raster& r, const engine::Paint& paint);
// Darkens towards the corners: `strength` is the darkening at the farthest corner,
// `centre` is in fractions of the picture's size.
void Vignette(engine::Raster& r, float strength, engine::Vec2 centre = {0.5f, 0.45f});

// Adds `delta(x, y)` levels (of 255) to every pixel, the channels weighted by `tint`
// (a warm cloth brightens red and green more than blue, for one).
void AddTone(engine::Picture& p, const std::function<float(int, int)>& delta, engine::Color tint = {1, 1, 1});
// A woven cloth: a fine twill of threads `pitch` pixels apart at `amplitude` levels, and a
// broad, soft unevenness of the nap. Regular where noise is not, so it compresses well.
void AddWeave(engine::Picture& p, float amplitude, int pitch, engine::Color tint);

// The card back's layout, in card units (CardArt::CARD_WIDTH x CARD_HEIGHT).
constexpr float CARD_W = CardArt::CARD_WIDTH;
constexpr float CARD_H = CardArt::CARD_HEIGHT;
constexpr float CARD_CORNER = 0.07f * CARD_W;
constexpr float FIELD_MARGIN = 7;  // the white border around the printed field
constexpr engine::Vec2 CARD_CENTRE{CARD_W / 2, CARD_H / 2};

// The white card with its edge line, like a face.
void DrawCardBlank(engine::Raster& r);
// The printed field inside the white border, inset by `inset` more.
engine::Path FieldPath(float inset = 0);
// Fills the field and clips later drawing to it; EndField lifts the clip.
void BeginField(engine::Raster& r, const engine::Paint& paint);
void EndField(engine::Raster& r);
// A framing line `inset` units inside the field's edge.
void FieldFrame(engine::Raster& r, float inset, float width, const engine::Paint& paint);
// A paint from the top of the field (light) to its bottom (dark) in one colour's shades,
// or a radial one from the middle.
engine::Paint FieldLinear(engine::Color top, engine::Color bottom);
engine::Paint FieldRadial(engine::Color inner, engine::Color outer);
// Gold, as the frames and emblems are struck, lit from the top of the span y0 .. y1.
engine::Paint Gold(float y0, float y1);

// Drawing units per pixel of the current transform: hairlines thinner than a pixel fade to
// mush, so they are widened to one pixel on small pictures.
inline float Pixel(const engine::Raster& r) { return 1.f / std::max(1e-3f, r.Transform().MeanScale()); }

// A regular star with `points` points, radii `outer` and `inner`, one point straight up.
engine::Path StarPath(engine::Vec2 centre, float outer, float inner, int points, float turn = 0);
// A pointed petal from `base` towards `angle` (radians, y down), `width` at its widest.
engine::Path PetalPath(engine::Vec2 base, float angle, float length, float width);
// A rosette: `petals` pointed petals of length `length` around the centre.
engine::Path RosettePath(engine::Vec2 centre, float length, float width, int petals, float turn = 0);

// Points along a cubic bezier (n + 1 of them, ends included), and along a spiral that
// turns from angle a0 to a1 (radians) while its radius goes from r0 to r1.
std::vector<engine::Vec2> BezierPoints(engine::Vec2 p0, engine::Vec2 c1, engine::Vec2 c2, engine::Vec2 p3,
                                       int n);
std::vector<engine::Vec2> SpiralPoints(engine::Vec2 centre, float r0, float r1, float a0, float a1, int n);
// A brush stroke along the points whose width goes from w0 at the first to w1 at the last:
// the calligraphic line of a scroll.
engine::Path Ribbon(const std::vector<engine::Vec2>& line, float w0, float w1);

// The damask motif, white on transparent, as large as fits the picture (about 14:15).
engine::Picture DamaskTile(int pxW, int pxH);
// The motif itself, centred on (0, 0) in a frame of 280 x 300 drawing units.
void DrawDamask(engine::Raster& r, const engine::Paint& ink);

// The printed backgrounds (scene/StoreBackgroundPatterns.cpp), at the given pixel size.
engine::PicturePtr DamaskBackground(int pxW, int pxH, engine::Color ground, engine::Color groundEdge,
                                    engine::Color ink);
engine::PicturePtr Diamonds(int pxW, int pxH);
engine::PicturePtr Stripes(int pxW, int pxH);
engine::PicturePtr DecoFans(int pxW, int pxH);

// A framed oval on the field: a soft shadow, a filled middle from `inner` to `outer`, a
// gold ring and a fine line inside it. The middle is rx - 3 by ry - 3.
void DrawMedallion(engine::Raster& r, engine::Vec2 centre, float rx, float ry, engine::Color inner,
                   engine::Color outer);

// The backs of the shop's list by id, drawn over the blank card in card units: those with
// a repeated pattern over the field (scene/StoreBackPatterns.cpp) and those built around
// an emblem (scene/StoreBackEmblems.cpp). Each returns false for an id it does not draw.
bool DrawPatternBack(engine::Raster& r, int id);
bool DrawEmblemBack(engine::Raster& r, int id);

}  // namespace storeart
