/*
 * Turns noise, gradients and outlines into the building blocks from which the shop's backgrounds
 * and card backs are assembled. Texture flows from Hash through Noise and Fractal into AddWeave,
 * whose per-pixel levels AddTone writes straight into the picture; the other drawing helpers go
 * through the Raster. The card helpers work in card units, so the caller sets that transform
 * first, while FillAll and Vignette work in pixels. BeginField leaves a clip on the Raster that
 * holds until EndField. The path makers only return geometry, leaving paint and fill to the
 * caller.
 */
#include "scene/StoreArtKit.h"

#include <cmath>
#include <vector>

#include "scene/ArtShapes.h"

using engine::Color;
using engine::Paint;
using engine::Path;
using engine::Picture;
using engine::Raster;
using engine::Vec2;

namespace storeart {
namespace {

// The mask lets callers pass a shifted pixel with higher channels still attached. Clamping comes
// before rounding so the cast cannot wrap: 250 + 9 clamps to 255, and 255.5 truncates to 255.
std::uint8_t AddTo(std::uint32_t channel, float delta) {
    return std::uint8_t(std::clamp(float(channel & 0xFF) + delta, 0.f, 255.f) + 0.5f);
}

// Its slope is zero at 0 and 1, so neighbouring noise cells meet without a visible crease.
float Smooth(float t) { return t * t * (3 - 2 * t); }

}  // namespace

float Hash(int x, int y, std::uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so negative lattice coordinates hash just as
    // repeatably as positive ones.
    std::uint32_t h = std::uint32_t(x) * 0x8DA6B343u ^ std::uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return float(h & 0xFFFFFF) / float(0xFFFFFF) * 2.f - 1.f;
}

float Noise(float x, float y, std::uint32_t seed) {
    // Floor, not a plain cast, keeps cells continuous below zero: -0.25 falls in cell -1 at
    // fraction 0.75, where a cast would give cell 0 and a negative fraction.
    const float fx = std::floor(x), fy = std::floor(y);
    const int i = int(fx), j = int(fy);
    const float u = Smooth(x - fx), v = Smooth(y - fy);
    const float a = Hash(i, j, seed), b = Hash(i + 1, j, seed);
    const float c = Hash(i, j + 1, seed), d = Hash(i + 1, j + 1, seed);
    const float top = a + (b - a) * u, bottom = c + (d - c) * u;
    return top + (bottom - top) * v;
}

float Fractal(float x, float y, std::uint32_t seed, int octaves) {
    float sum = 0, weight = 0.5f, scale = 1;
    // Each octave gets its own seed, so the layers do not share lattice values around the origin.
    for (int k = 0; k < octaves; ++k, weight *= 0.5f, scale *= 2)
        sum += Noise(x * scale, y * scale, seed + std::uint32_t(k) * 101u) * weight;
    // The gain rises from 1.5 for one octave towards 2. With two octaves the weights total 0.75
    // and the gain is 1.75, so the bound is about 1.31: treat -1 .. 1 as typical, not as a limit.
    return sum * 2 * (1 - 0.5f / float(1 << std::max(1, octaves)));
}

void FillAll(Raster& r, const Paint& paint) {
    const engine::Affine map = r.Transform();
    r.SetTransform({});
    Path all;
    all.AddRect(0, 0, float(r.Target().width), float(r.Target().height));
    r.Fill(all, paint);
    r.SetTransform(map);
}

void Vignette(Raster& r, float strength, Vec2 centre) {
    const float w = float(r.Target().width), h = float(r.Target().height);
    const Vec2 c{w * centre.x, h * centre.y};
    // Distance to the farthest corner. At 1080 x 1920 with the default centre that is a bottom
    // corner, hypot(540, 1056) or about 1186 pixels; the top corners lie nearer and darken less.
    const float reach = std::hypot(std::max(c.x, w - c.x), std::max(c.y, h - c.y));
    Paint shade = Paint::Radial(c, reach, Color{0, 0, 0, 0}, Color{0, 0, 0, strength});
    // Replaces the plain two-colour ramp, so the inner 45% of the reach stays untouched.
    shade.stops = {{0, {0, 0, 0, 0}},
                   {0.45f, {0, 0, 0, 0}},
                   {0.8f, {0, 0, 0, strength * 0.55f}},
                   {1, {0, 0, 0, strength}}};
    FillAll(r, shade);
}

void AddTone(Picture& p, const std::function<float(int, int)>& delta, Color tint) {
    for (int y = 0; y < p.height; ++y) {
        std::uint32_t* row = p.pixels.data() + std::size_t(y) * p.width;
        for (int x = 0; x < p.width; ++x) {
            const float d = delta(x, y);
            if (d == 0) continue;
            const std::uint32_t px = row[x];
            row[x] = Picture::Pack(AddTo(px, d * tint.r), AddTo(px >> 8, d * tint.g),
                                   AddTo(px >> 16, d * tint.b), std::uint8_t(px >> 24));
        }
    }
}

void AddWeave(Picture& p, float amplitude, int pitch, Color tint) {
    // A pitch below 2 leaves no room for a rib, and zero would divide by zero below.
    pitch = std::max(2, pitch);
    // One repeat of a twill: the weft floats over two warp threads and under two, one
    // thread further on each row, which draws the fine diagonal rib of a billiard cloth;
    // a fainter rib the other way and the gaps between threads give it body.
    std::vector<float> twill(std::size_t(pitch) * pitch);
    for (int y = 0; y < pitch; ++y)
        for (int x = 0; x < pitch; ++x) {
            const float rib = std::cos(float((x + y) % pitch) / float(pitch) * 2 * engine::PI);
            // x - y can be as low as 1 - pitch; the added multiple of pitch keeps the remainder
            // from going negative without changing the phase.
            const float cross = std::cos(float((x - y + pitch * 4) % pitch) / float(pitch) * 2 * engine::PI);
            const float gap = (x % pitch == 0 || y % pitch == pitch / 2) ? -0.6f : 0.f;
            twill[std::size_t(y) * pitch + x] = (rib + 0.35f * cross + gap) * amplitude;
        }
    // The nap: a soft unevenness a few hundred pixels across, smooth enough to cost the
    // file next to nothing.
    const float cell = 300.f * float(std::min(p.width, p.height)) / 1080.f;
    AddTone(
        p,
        [&](int x, int y) {
            // The nap has its own fixed strength in levels, independent of `amplitude`.
            const float nap = Fractal(float(x) / cell, float(y) / cell, 5, 2) * 5.f;
            return twill[std::size_t(y % pitch) * pitch + std::size_t(x % pitch)] + nap;
        },
        tint);
}

void DrawCardBlank(Raster& r) {
    Path body;
    body.AddRoundRect(0, 0, CARD_W, CARD_H, CARD_CORNER);
    r.Fill(body, Paint::Linear({0, 0}, art::FACE_TOP, {0, CARD_H}, art::FACE_BOTTOM));
    r.StrokeRoundRect(0, 0, CARD_W, CARD_H, CARD_CORNER, std::max(Pixel(r), 0.9f),
                      Paint::Solid(art::FACE_BORDER));
}

Path FieldPath(float inset) {
    const float m = FIELD_MARGIN + inset;
    Path field;
    // The corner tightens as the inset grows, and the floor of 1 stops it reaching zero or below.
    field.AddRoundRect(m, m, CARD_W - 2 * m, CARD_H - 2 * m, std::max(1.f, CARD_CORNER - m * 0.6f));
    return field;
}

void BeginField(Raster& r, const Paint& paint) {
    const Path field = FieldPath();
    r.SetClip(field);
    r.Fill(field, paint);
}

// Drops the clip outright, so fields do not nest; emblems meant to lie over the frame are drawn
// after this.
void EndField(Raster& r) { r.ClearClip(); }

void FieldFrame(Raster& r, float inset, float width, const Paint& paint) {
    const float m = FIELD_MARGIN + inset;
    r.StrokeRoundRect(m, m, CARD_W - 2 * m, CARD_H - 2 * m, std::max(1.f, CARD_CORNER - m * 0.5f),
                      std::max(Pixel(r), width), paint);
}

Paint FieldLinear(Color top, Color bottom) {
    return Paint::Linear({0, FIELD_MARGIN}, top, {0, CARD_H - FIELD_MARGIN}, bottom);
}

Paint FieldRadial(Color inner, Color outer) {
    // The radii reach past the field, so `outer` is not fully met inside it: the middle of a side
    // sits about 0.6 of the way, a corner about 0.9.
    return Paint::Radial(CARD_CENTRE, Vec2{CARD_W * 0.75f, CARD_H * 0.7f}, inner, outer);
}

Paint Gold(float y0, float y1) {
    Paint gold = Paint::Linear({0, y0}, art::GOLD_LIGHT, {0, y1}, art::GOLD_DARK);
    gold.stops = {{0, art::GOLD_LIGHT}, {0.5f, art::GOLD}, {1, art::GOLD_DARK}};
    return gold;
}

// Painted from the back forwards: shadow, middle, ring, fine line. Both radii must exceed 5.5, or
// the innermost ellipse has no size left.
void DrawMedallion(Raster& r, Vec2 c, float rx, float ry, Color inner, Color outer) {
    r.FillEllipse(c, rx + 4, ry + 4,
                  Paint::Radial(c, Vec2{rx + 4, ry + 4}, Color{0, 0, 0, 0.4f}, Color{0, 0, 0, 0}));
    r.FillEllipse(c, rx, ry,
                  Paint::Radial(c - Vec2{rx * 0.2f, ry * 0.28f}, Vec2{rx * 1.25f, ry * 1.25f}, inner, outer));
    Path ring;
    ring.AddEllipse(c, rx, ry).AddEllipse(c, rx - 2.4f, ry - 2.4f);
    // Even-odd turns the inner ellipse into a hole whichever way the two are wound.
    r.Fill(ring, Gold(c.y - ry, c.y + ry), engine::FillRule::EvenOdd);
    Path thin;
    thin.AddEllipse(c, rx - 5.5f, ry - 5.5f);
    r.Stroke(thin, std::max(Pixel(r), 0.8f), Paint::Solid(art::WithAlpha(art::GOLD_LIGHT, 0.7f)));
}

Path StarPath(Vec2 centre, float outer, float inner, int points, float turn) {
    std::vector<Vec2> corners;
    for (int i = 0; i < 2 * points; ++i) {
        // Corners alternate between the radii in half steps: five points make ten corners, 36
        // degrees apart, from straight up.
        const float a = -engine::PI / 2 + turn + float(i) * engine::PI / float(points);
        const float radius = i % 2 == 0 ? outer : inner;
        corners.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    Path p;
    p.AddPolygon(corners);
    return p;
}

// `n` must be at least 1, since it divides. When joining pieces, skip the first point of the next
// one, as it repeats the last.
std::vector<Vec2> BezierPoints(Vec2 p0, Vec2 c1, Vec2 c2, Vec2 p3, int n) {
    std::vector<Vec2> points;
    for (int i = 0; i <= n; ++i) {
        const float t = float(i) / float(n), u = 1 - t;
        points.push_back(p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p3 * (t * t * t));
    }
    return points;
}

std::vector<Vec2> SpiralPoints(Vec2 centre, float r0, float r1, float a0, float a1, int n) {
    std::vector<Vec2> points;
    for (int i = 0; i <= n; ++i) {
        const float t = float(i) / float(n);
        const float a = a0 + (a1 - a0) * t, radius = r0 + (r1 - r0) * t;
        points.push_back(centre + Vec2{std::cos(a), std::sin(a)} * radius);
    }
    return points;
}

Path Ribbon(const std::vector<Vec2>& line, float w0, float w1) {
    Path p;
    // One point has no direction, and n - 1 below would be zero.
    if (line.size() < 2) return p;
    std::vector<Vec2> left, right;
    const std::size_t n = line.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The direction at a point runs between its two neighbours, which smooths the bends; the
        // ends use their single neighbour.
        const Vec2 d = line[std::min(i + 1, n - 1)] - line[i == 0 ? 0 : i - 1];
        // Coinciding neighbours would otherwise divide by zero; here they give a zero normal and
        // the ribbon pinches to the line.
        const float len = std::max(1e-4f, d.Length());
        const Vec2 normal{-d.y / len, d.x / len};
        const float half = (w0 + (w1 - w0) * float(i) / float(n - 1)) / 2;
        left.push_back(line[i] + normal * half);
        right.push_back(line[i] - normal * half);
    }
    std::vector<Vec2> outline(left.begin(), left.end());
    // The right side is walked backwards so the outline runs round the stroke instead of crossing
    // itself.
    outline.insert(outline.end(), right.rbegin(), right.rend());
    p.AddPolygon(outline);
    return p;
}

Path PetalPath(Vec2 base, float angle, float length, float width) {
    const Vec2 along{std::cos(angle), std::sin(angle)}, across{-along.y, along.x};
    const Vec2 tip = base + along * length;
    const Vec2 mid = base + along * (length * 0.45f);
    // Two curves bulging out from the base to the tip.
    Path p;
    p.MoveTo(base);
    // `width` offsets a control point, which the curve does not reach: each side bulges about 0.53
    // of it, so a width of 8 gives a petal roughly 8.5 across.
    p.CubicTo(mid + across * width, tip - along * (length * 0.2f) + across * (width * 0.35f), tip);
    p.CubicTo(tip - along * (length * 0.2f) - across * (width * 0.35f), mid - across * width, base);
    return p.Close();
}

// Petals come from one formula, evenly turned, in a single path the caller can paint with one
// Fill. A turn of pi / petals sets a second rosette's petals between those of the first.
Path RosettePath(Vec2 centre, float length, float width, int petals, float turn) {
    Path p;
    for (int i = 0; i < petals; ++i)
        p.Append(PetalPath(centre, turn + float(i) * 2 * engine::PI / float(petals), length, width));
    return p;
}

}  // namespace storeart
