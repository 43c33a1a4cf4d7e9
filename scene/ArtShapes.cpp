#include "scene/ArtShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/Font.h"

using engine::Affine;
using engine::Color;
using engine::Paint;
using engine::Path;
using engine::Raster;
using engine::Vec2;

namespace art {
namespace {

constexpr float DEG = 3.14159265358979f / 180.f;
// Cap height of DejaVu Sans (both weights) as a fraction of the font size.
constexpr float CAP_RATIO = 0.729f;

Path Heart() {
    // Two round lobes meeting in a notch, and two gently bulging sides down to the point.
    const Vec2 left{-0.48f, -0.38f}, right{0.48f, -0.38f};
    const float r = 0.52f;
    const float notch = std::acos(0.48f / 0.52f);  // where the lobes cross at x = 0
    Path p;
    p.MoveTo({0, 0.95f});
    p.CubicTo({-0.2f, 0.7f}, {-0.755f, 0.18f}, {-0.93f, -0.12f});
    p.ArcTo(left, r, r, 150 * DEG, 2 * 3.14159265f - notch);
    p.ArcTo(right, r, r, 3.14159265f + notch, 390 * DEG);
    p.CubicTo({0.755f, 0.18f}, {0.2f, 0.7f}, {0, 0.95f});
    return p.Close();
}

// A stem flaring out to a foot, shared by the club and the spade.
void AddStem(Path& p, float top) {
    p.MoveTo({-0.07f, top});
    p.LineTo({0.07f, top});
    p.QuadTo({0.11f, 0.78f}, {0.4f, 0.98f});
    p.LineTo({-0.4f, 0.98f});
    p.QuadTo({-0.11f, 0.78f}, {-0.07f, top});
    p.Close();
}

Path Spade() {
    // The heart turned half a turn (a rotation keeps the winding, a mirror would not).
    Path p;
    p.Append(Heart(), Affine::Translate(0, -0.1f) * Affine::Scale(0.9f) * Affine::Scale(-1, -1));
    AddStem(p, 0.3f);
    return p;
}

Path Club() {
    Path p;
    const float r = 0.43f;
    p.AddCircle({0, -0.5f}, r);
    p.AddCircle({-0.5f, 0.12f}, r);
    p.AddCircle({0.5f, 0.12f}, r);
    p.AddCircle({0, 0.0f}, 0.3f);
    AddStem(p, 0.2f);
    return p;
}

Path Diamond() {
    // Slightly hollow sides: sharper points than a plain rhombus, still crisp when small.
    Path p;
    p.MoveTo({0, -1});
    p.QuadTo({0.33f, -0.42f}, {0.78f, 0});
    p.QuadTo({0.33f, 0.42f}, {0, 1});
    p.QuadTo({-0.33f, 0.42f}, {-0.78f, 0});
    p.QuadTo({-0.33f, -0.42f}, {0, -1});
    return p.Close();
}

}  // namespace

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

Color Mix(Color a, Color b, float t) { return engine::Lerp(a, b, t); }

Path SuitPath(int suit) {
    switch (suit) {
        case 0:
            return Club();
        case 1:
            return Diamond();
        case 2:
            return Heart();
        default:
            return Spade();
    }
}

Path SuitPathAt(int suit, Vec2 centre, float height) {
    return SuitPath(suit).Transformed(Affine::Translate(centre.x, centre.y) * Affine::Scale(height / 2));
}

void DrawSuit(Raster& r, int suit, Vec2 centre, float height) {
    Color base = SuitColor(suit);
    Color light = IsRed(suit) ? RED_LIGHT : BLACK_LIGHT;
    Paint paint =
        Paint::Linear({centre.x, centre.y - height / 2}, light, {centre.x, centre.y + height / 2}, base);
    paint.stops = {{0, light}, {0.45f, base}, {1, Mix(base, Color::Black(), 0.15f)}};
    DrawSuit(r, suit, centre, height, paint);
}

void DrawSuit(Raster& r, int suit, Vec2 centre, float height, const Paint& paint) {
    r.Fill(SuitPathAt(suit, centre, height), paint);
}

std::shared_ptr<engine::Picture> NewPicture(int w, int h) {
    return std::make_shared<engine::Picture>(std::max(1, w), std::max(1, h));
}

float DrawTextCentred(Raster& r, const std::string& text, float centreX, float top, const TextPlacement& how,
                      Color colour) {
    const Affine map = r.Transform();
    const float scaleY = std::hypot(map.c, map.d), scaleX = std::hypot(map.a, map.b);
    int fontPx = std::max(4, int(std::lround(how.capHeight * scaleY / CAP_RATIO)));
    engine::PicturePtr glyphs = engine::RenderTextPicture(text, fontPx, how.bold);
    engine::PixelRect ink = Raster::OpaqueBounds(*glyphs, 8);
    if (ink.Empty()) return top + how.capHeight;
    const float tallest = how.maxHeight * scaleY;
    if (tallest > 0 && float(ink.h) > tallest) {
        fontPx = std::max(4, int(float(fontPx) * tallest / float(ink.h)));
        glyphs = engine::RenderTextPicture(text, fontPx, how.bold);
        ink = Raster::OpaqueBounds(*glyphs, 8);
        if (ink.Empty()) return top + how.capHeight;
    }
    float squeeze = how.squeeze;
    if (how.maxWidth > 0) squeeze = std::min(squeeze, how.maxWidth * scaleX / float(ink.w));
    // Whole-pixel placement keeps the glyphs as sharp as the font rasteriser made them.
    Vec2 anchor = map.Apply({centreX, top});
    float w = float(ink.w) * squeeze, h = float(ink.h);
    float x = std::round(anchor.x - w / 2), y = std::round(anchor.y);
    r.SetTransform({});
    r.Blit(*glyphs, x, y, w, h, colour, ink);
    r.SetTransform(map);
    // Descenders (J) and tails (Q) reach below the capitals.
    return std::max(top + how.capHeight, top + h / scaleY);
}

void StrokeOffset(Raster& r, const Path& path, float gap, float width, Color colour) {
    engine::Picture& target = r.Target();
    engine::Picture ring(target.width, target.height);
    Raster o(ring);
    o.SetTransform(r.Transform());
    const Paint white = Paint::Solid(Color::White());
    o.Stroke(path, 2 * (gap + width), white);
    o.SetBlend(Raster::Blend::Erase);
    o.Stroke(path, 2 * gap, white);
    o.Fill(path, white);
    const Affine map = r.Transform();
    r.SetTransform({});
    r.Blit(ring, 0, 0, float(ring.width), float(ring.height), colour);
    r.SetTransform(map);
}

}  // namespace art
