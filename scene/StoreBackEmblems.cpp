// Card backs built around an emblem: stars, a mandala, a sunburst, art-deco fans, a Greek
// key, a crescent moon and a wooden inlay.
#include <cmath>
#include <vector>

#include "scene/ArtShapes.h"
#include "scene/StoreArtKit.h"

using engine::Affine;
using engine::Color;
using engine::Paint;
using engine::Path;
using engine::Picture;
using engine::Raster;
using engine::Vec2;

namespace storeart {
namespace {

constexpr float X0 = FIELD_MARGIN, Y0 = FIELD_MARGIN;
constexpr float X1 = CARD_W - FIELD_MARGIN, Y1 = CARD_H - FIELD_MARGIN;
constexpr Vec2 C = CARD_CENTRE;

Paint Solid(unsigned hex, float a = 1) { return Paint::Solid(Color::Hex(hex, a)); }

void GoldFrame(Raster& r, float inset = 4, float width = 1.1f) {
    FieldFrame(r, inset, width, Paint::Solid(art::WithAlpha(art::GOLD_LIGHT, 0.85f)));
}

// Points scattered over the field, the same on every card: one in each cell of a grid,
// somewhere in it, so they spread evenly without lining up; none near the middle.
std::vector<Vec2> Scatter(int columns, int rows, std::uint32_t seed, float keepOff) {
    std::vector<Vec2> points;
    const float cw = (X1 - X0) / float(columns), ch = (Y1 - Y0) / float(rows);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const Vec2 p{X0 + (float(i) + 0.5f + Hash(i, j, seed) * 0.4f) * cw,
                         Y0 + (float(j) + 0.5f + Hash(i, j, seed + 1) * 0.4f) * ch};
            if (Vec2::Distance(p, C) > keepOff) points.push_back(p);
        }
    return points;
}

void StarryNight(Raster& r) {
    BeginField(r, FieldRadial(Color::Hex(0x223B80), Color::Hex(0x070E2C)));
    int i = 0;
    for (Vec2 p : Scatter(5, 8, 5, 42)) {
        const float size = 1.6f + 2.2f * (Hash(i++, 3, 5) * 0.5f + 0.5f);
        r.Fill(StarPath(p, size, size * 0.42f, 5),
               Paint::Solid(art::WithAlpha(art::GOLD_LIGHT, 0.55f + size * 0.1f)));
    }
    GoldFrame(r);
    EndField(r);
    // A compass star: a long four-pointed star over a shorter one turned by an eighth.
    r.FillCircle(C, 44, Paint::Radial(C, 44, Color::Hex(0xF6D77A, 0.25f), Color::Hex(0xF6D77A, 0)));
    Path ring;
    ring.AddCircle(C, 27);
    r.Stroke(ring, std::max(Pixel(r), 0.9f), Paint::Solid(art::WithAlpha(art::GOLD_LIGHT, 0.75f)));
    r.Fill(StarPath(C, 30, 7, 4, engine::PI / 4), Gold(C.y - 30, C.y + 30));
    r.Fill(StarPath(C, 46, 8, 4), Gold(C.y - 46, C.y + 46));
    // The facets: each point's lit half a shade lighter.
    for (int k = 0; k < 4; ++k) {
        const Affine turn = Affine::Translate(C.x, C.y) * Affine::Rotate(float(k) * engine::PI / 2);
        r.FillPolygon({turn.Apply({0, 0}), turn.Apply({0, -46}), turn.Apply({5.6f, -5.6f})},
                      Paint::Solid(Color{1, 1, 1, 0.22f}));
    }
    r.FillCircle(C, 3, Solid(0x0E1E4E));
}

void Mandala(Raster& r) {
    BeginField(r, FieldRadial(Color::Hex(0x8444B2), Color::Hex(0x280C42)));
    // Quarter mandalas in the corners answer the middle one.
    for (Vec2 corner : {Vec2{X0, Y0}, Vec2{X1, Y0}, Vec2{X0, Y1}, Vec2{X1, Y1}}) {
        r.Fill(RosettePath(corner, 30, 7, 12), Solid(0xD9B8F0, 0.2f));
        r.Fill(RosettePath(corner, 17, 5, 12, engine::PI / 12), Solid(0xD9B8F0, 0.25f));
    }
    FieldFrame(r, 4, 1.1f, Solid(0xE3CCF5, 0.8f));
    EndField(r);
    r.Fill(RosettePath(C, 52, 7.5f, 16), Solid(0xD6B4F2, 0.32f));
    r.Fill(RosettePath(C, 40, 8, 16, engine::PI / 16), Solid(0xE8D2FA, 0.35f));
    for (int k = 0; k < 24; ++k) {
        const float a = float(k) * 2 * engine::PI / 24;
        r.FillCircle(C + Vec2{std::cos(a), std::sin(a)} * 33, 1.3f, Paint::Solid(art::GOLD_LIGHT));
    }
    r.FillCircle(C, 28, Paint::Radial(C, 28, Color::Hex(0x4A1C70), Color::Hex(0x2A0C44)));
    r.Fill(RosettePath(C, 26, 7.5f, 8), Gold(C.y - 26, C.y + 26));
    r.Fill(RosettePath(C, 15, 5, 8, engine::PI / 8), Solid(0xF0DDFB));
    r.FillCircle(C, 4.2f, Gold(C.y - 4, C.y + 4));
    r.FillCircle(C, 1.8f, Solid(0x3A1258));
}

void Sunburst(Raster& r) {
    BeginField(r, FieldRadial(Color::Hex(0xE0843E), Color::Hex(0x6B2A10)));
    // Rays from the middle, every other one lighter.
    const int rays = 28;
    for (int k = 0; k < rays; k += 2) {
        const float a0 = float(k) * 2 * engine::PI / float(rays),
                    a1 = float(k + 1) * 2 * engine::PI / float(rays);
        r.FillPolygon(
            {C, C + Vec2{std::cos(a0), std::sin(a0)} * 160, C + Vec2{std::cos(a1), std::sin(a1)} * 160},
            Paint::Radial(C, 110, Color{1, 0.9f, 0.7f, 0.28f}, Color{1, 0.9f, 0.7f, 0.04f}));
    }
    GoldFrame(r, 4, 1.2f);
    EndField(r);
    // The sun: a wavy crown of rays, a disc and a ring.
    r.FillCircle(C, 40, Paint::Radial(C, 40, Color{1, 0.95f, 0.7f, 0.45f}, Color{1, 0.9f, 0.6f, 0}));
    r.Fill(StarPath(C, 33, 22, 16), Gold(C.y - 33, C.y + 33));
    r.Fill(StarPath(C, 27, 19, 16, engine::PI / 16), Solid(0xFBE3A0));
    r.FillCircle(C, 18, Paint::Radial(C - Vec2{4, 5}, 22, Color::Hex(0xFFE9A8), Color::Hex(0xD08A20)));
    Path ring;
    ring.AddCircle(C, 18);
    r.Stroke(ring, 1.4f, Paint::Solid(art::GOLD_DARK));
    Path inner;
    inner.AddCircle(C, 13);
    r.Stroke(inner, std::max(Pixel(r), 0.7f), Paint::Solid(art::WithAlpha(art::GOLD_DARK, 0.7f)));
}

void Deco(Raster& r) {
    BeginField(r, FieldLinear(Color::Hex(0x1C1D24), Color::Hex(0x09090C)));
    const Paint gold = Gold(Y0, Y1);
    const Paint line = Paint::Solid(art::WithAlpha(art::GOLD, 0.75f));
    // Fans rising from the middle of the top and the bottom edge.
    for (float side : {-1.f, 1.f}) {
        const Vec2 root{C.x, side < 0 ? Y0 : Y1};
        Path ribs;
        for (int k = 0; k <= 12; ++k) {
            const float a = float(k) * engine::PI / 12;
            ribs.MoveTo(root).LineTo(root + Vec2{std::cos(a) * 70, -side * std::sin(a) * 70});
        }
        r.Stroke(ribs, std::max(Pixel(r), 0.6f), Paint::Solid(art::WithAlpha(art::GOLD, 0.4f)),
                 engine::LineCap::Butt);
        for (float radius : {22.f, 36.f}) {
            Path arc;
            arc.ArcTo(root, radius, radius, side < 0 ? 0 : engine::PI,
                      side < 0 ? engine::PI : 2 * engine::PI);
            r.Stroke(arc, 1, line, engine::LineCap::Butt);
        }
        r.FillCircle(root, 10, gold);
    }
    // Stepped corners on the frame.
    FieldFrame(r, 3.5f, 1, line);
    for (Vec2 corner : {Vec2{X0, Y0}, Vec2{X1, Y0}, Vec2{X0, Y1}, Vec2{X1, Y1}}) {
        const float sx = corner.x < C.x ? 1.f : -1.f, sy = corner.y < C.y ? 1.f : -1.f;
        Path steps;
        steps.MoveTo(corner + Vec2{sx * 7, sy * 22})
            .LineTo(corner + Vec2{sx * 7, sy * 14})
            .LineTo(corner + Vec2{sx * 14, sy * 14})
            .LineTo(corner + Vec2{sx * 14, sy * 7})
            .LineTo(corner + Vec2{sx * 22, sy * 7});
        r.Stroke(steps, 1, line, engine::LineCap::Butt);
    }
    EndField(r);
    // Nested lozenges in the middle.
    r.FillPolygon({{C.x, C.y - 40}, {C.x + 28, C.y}, {C.x, C.y + 40}, {C.x - 28, C.y}}, Solid(0x0A0A0D));
    for (float k : {1.f, 0.75f, 0.5f}) {
        Path d;
        d.AddPolygon({{C.x, C.y - 40 * k}, {C.x + 28 * k, C.y}, {C.x, C.y + 40 * k}, {C.x - 28 * k, C.y}});
        r.Stroke(d, k == 1 ? 1.8f : 1.f, gold);
    }
    r.FillPolygon({{C.x, C.y - 12}, {C.x + 8.4f, C.y}, {C.x, C.y + 12}, {C.x - 8.4f, C.y}}, gold);
}

// A band of Greek key between two lines, `y` its top, running across the field.
void KeyBand(Raster& r, float y, const Paint& ink) {
    const float h = 12, unit = 12.4f;  // ten keys across the field
    Path lines;
    lines.MoveTo({X0, y}).LineTo({X1, y});
    lines.MoveTo({X0, y + h}).LineTo({X1, y + h});
    for (int k = 0; k < 10; ++k) {
        const float x = X0 + float(k) * unit + 1.6f;
        // A squared spiral hanging from the top line.
        lines.MoveTo({x, y})
            .LineTo({x, y + 9.5f})
            .LineTo({x + 8.8f, y + 9.5f})
            .LineTo({x + 8.8f, y + 2.8f})
            .LineTo({x + 3.4f, y + 2.8f})
            .LineTo({x + 3.4f, y + 6.6f})
            .LineTo({x + 5.8f, y + 6.6f});
    }
    r.Stroke(lines, 1.3f, ink, engine::LineCap::Butt);
}

void GreekKey(Raster& r) {
    BeginField(r, FieldRadial(Color::Hex(0xC9663A), Color::Hex(0x7A3316)));
    const Paint ink = Solid(0x1E120C, 0.9f);
    KeyBand(r, Y0 + 6, ink);
    KeyBand(r, Y1 - 18, ink);
    Path rules;
    rules.MoveTo({X0, Y0 + 22}).LineTo({X1, Y0 + 22});
    rules.MoveTo({X0, Y1 - 22}).LineTo({X1, Y1 - 22});
    r.Stroke(rules, 0.8f, ink, engine::LineCap::Butt);
    EndField(r);
    // The middle: a black-figure amphora, as painted on the vases this border comes from.
    const Color black = Color::Hex(0x1E120C), clay = Color::Hex(0xD98150);
    // The right half of the outline from the lip down to the foot, as points; the left
    // half is its mirror, walked back up, so the vase is one shape with no seam.
    std::vector<Vec2> half = {{12, -46}, {12, -41}, {7, -39}, {7, -25}};
    for (const auto& piece : {BezierPoints({7, -25}, {9, -15}, {24, -15}, {27, -4}, 12),
                              BezierPoints({27, -4}, {30, 8}, {20, 28}, {7, 35}, 16)})
        half.insert(half.end(), piece.begin() + 1, piece.end());
    half.insert(half.end(), {{7, 38}, {13, 46}});
    std::vector<Vec2> outline;
    for (Vec2 p : half) outline.push_back(C + p);
    for (auto it = half.rbegin(); it != half.rend(); ++it) outline.push_back(C + Vec2{-it->x, it->y});
    Path body;
    body.AddPolygon(outline);
    r.Fill(body, Paint::Solid(black));
    for (float sx : {-1.f, 1.f}) {
        Path handle;
        handle.MoveTo(C + Vec2{sx * 6, -36})
            .CubicTo(C + Vec2{sx * 24, -40}, C + Vec2{sx * 26, -26}, C + Vec2{sx * 17, -14});
        r.Stroke(handle, 3, Paint::Solid(black));
    }
    // Bands of clay left unpainted around the belly, with a row of dots between them.
    r.SetClip(body);
    Path bands;
    bands.AddRect(C.x - 40, C.y - 6, 80, 1.4f)
        .AddRect(C.x - 40, C.y + 10, 80, 1.4f)
        .AddRect(C.x - 40, C.y - 30, 80, 1);
    r.Fill(bands, Paint::Solid(clay));
    for (float x = -24; x <= 24; x += 6) r.FillCircle(C + Vec2{x, 3}, 1.1f, Paint::Solid(clay));
    r.Fill(PetalPath(C + Vec2{0, 30}, -engine::PI / 2, 16, 4), Paint::Solid(clay));
    r.Fill(PetalPath(C + Vec2{0, 30}, -engine::PI / 2 - 0.6f, 12, 3), Paint::Solid(clay));
    r.Fill(PetalPath(C + Vec2{0, 30}, -engine::PI / 2 + 0.6f, 12, 3), Paint::Solid(clay));
    r.ClearClip();
}

void CrescentMoon(Raster& r) {
    BeginField(r, FieldLinear(Color::Hex(0x3A2F86), Color::Hex(0x100C35)));
    int i = 0;
    for (Vec2 p : Scatter(6, 9, 9, 38)) {
        const float size = 0.6f + 1.6f * (Hash(i++, 3, 9) * 0.5f + 0.5f);
        if (size > 1.7f)
            r.Fill(StarPath(p, size * 2.2f, size * 0.45f, 4), Solid(0xF2EEFF, 0.85f));
        else
            r.FillCircle(p, size * 0.6f, Solid(0xF2EEFF, 0.7f));
    }
    FieldFrame(r, 4, 1.1f, Solid(0xDCD6F7, 0.8f));
    EndField(r);
    // The crescent: a disc with a smaller one cut out of it, drawn apart so the cut
    // leaves the field showing through.
    r.FillCircle(C, 46, Paint::Radial(C, 46, Color::Hex(0xFFF2C8, 0.22f), Color::Hex(0xFFF2C8, 0)));
    Picture moon(r.Target().width, r.Target().height);
    Raster m(moon);
    m.SetTransform(r.Transform());
    m.FillCircle(C, 30,
                 Paint::Linear({C.x - 30, 0}, Color::Hex(0xFFF4CF), {C.x + 20, 0}, Color::Hex(0xE2B955)));
    m.SetBlend(Raster::Blend::Erase);
    m.FillCircle(C + Vec2{13, -7}, 25, Paint::Solid(Color::White()));
    const Affine map = r.Transform();
    r.SetTransform({});
    r.Draw(moon, {});
    r.SetTransform(map);
    r.Fill(StarPath(C + Vec2{14, -6}, 9, 3.4f, 5), Gold(C.y - 15, C.y + 3));
}

void WalnutInlay(Raster& r) {
    // The field is a board of walnut, its grain drawn pixel by pixel in card units.
    Picture board(r.Target().width, r.Target().height);
    const Affine map = r.Transform();
    const Affine toCard = map.Inverse();
    for (int y = 0; y < board.height; ++y)
        for (int x = 0; x < board.width; ++x) {
            const Vec2 q = toCard.Apply({float(x) + 0.5f, float(y) + 0.5f});
            const float rings = (q.x + Fractal(q.x / 40, q.y / 120, 17, 3) * 9) / 3.2f;
            const float f = rings - std::floor(rings);
            const float late = std::pow(0.5f + 0.5f * std::cos(f * 2 * engine::PI), 3.f);
            const float t =
                std::clamp(0.35f + late * 0.45f + Noise(q.x * 1.2f, q.y / 30, 21) * 0.12f, 0.f, 1.f);
            const Color c = art::Mix(Color::Hex(0x875532), Color::Hex(0x3E2213), t);
            board.At(x, y) =
                Picture::Pack(std::uint8_t(c.r * 255), std::uint8_t(c.g * 255), std::uint8_t(c.b * 255), 255);
        }
    r.SetClip(FieldPath());
    r.SetTransform({});
    r.Draw(board, {});
    r.SetTransform(map);
    r.Fill(FieldPath(), FieldRadial(Color{1, 0.9f, 0.7f, 0.12f}, Color{0, 0, 0, 0.35f}));
    // Maple stringing along the edge and an inlaid lozenge with the four suits.
    const Paint maple = Paint::Linear({0, Y0}, Color::Hex(0xF0D6A6), {0, Y1}, Color::Hex(0xC9A26A));
    FieldFrame(r, 4, 1.6f, maple);
    EndField(r);
    const std::vector<Vec2> lozenge = {{C.x, C.y - 44}, {C.x + 32, C.y}, {C.x, C.y + 44}, {C.x - 32, C.y}};
    r.FillPolygon(lozenge, maple);
    Path edge;
    edge.AddPolygon(lozenge);
    r.Stroke(edge, 1.1f, Solid(0x3A1F10));
    const int order[] = {3, 2, 0, 1};
    const Vec2 dirs[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (int k = 0; k < 4; ++k) {
        const Vec2 at = C + Vec2{dirs[k].x * 13, dirs[k].y * 19};
        art::DrawSuit(r, order[k], at, 13,
                      Paint::Solid(art::IsRed(order[k]) ? Color::Hex(0x8A2A1A) : Color::Hex(0x2A160B)));
    }
}

}  // namespace

bool DrawEmblemBack(Raster& r, int id) {
    switch (id) {
        case 3:
            StarryNight(r);
            return true;
        case 4:
            Mandala(r);
            return true;
        case 5:
            Sunburst(r);
            return true;
        case 8:
            Deco(r);
            return true;
        case 9:
            GreekKey(r);
            return true;
        case 10:
            CrescentMoon(r);
            return true;
        case 12:
            WalnutInlay(r);
            return true;
        default:
            return false;
    }
}

}  // namespace storeart
