// Card backs with a repeated pattern over the field: quatrefoils, chevrons, scales,
// harlequin, candy stripes, clover, damask. Each has a frame and an ornament in the middle.
#include <cmath>
#include <vector>

#include "scene/ArtShapes.h"
#include "scene/StoreArtKit.h"

using engine::Affine;
using engine::Color;
using engine::Paint;
using engine::Path;
using engine::Raster;
using engine::Vec2;

namespace storeart {
namespace {

// The backs in this namespace follow one sequence: BeginField lays the ground, the pattern and
// then the frame go over it, and EndField closes the field. The centre ornament is drawn last,
// after EndField, except in SilverDamask. X0 to Y1 bound the field, FIELD_MARGIN in from each card
// edge, and the patterns take their spacing or their starting points from them, so a new margin
// moves them all.
constexpr float X0 = FIELD_MARGIN, Y0 = FIELD_MARGIN;
constexpr float X1 = CARD_W - FIELD_MARGIN, Y1 = CARD_H - FIELD_MARGIN;
constexpr Vec2 C = CARD_CENTRE;

Paint Solid(unsigned hex, float a = 1) { return Paint::Solid(Color::Hex(hex, a)); }

void GoldFrame(Raster& r, float inset = 4, float width = 1.1f) {
    FieldFrame(r, inset, width, Paint::Solid(art::WithAlpha(art::GOLD_LIGHT, 0.85f)));
}

void Quatrefoil(Raster& r) {
    BeginField(r, FieldRadial(Color::Hex(0xD0293F), Color::Hex(0x5A0814)));
    const Paint ink = Solid(0xFFC2CC, 0.26f);
    // Dividing the field itself into 8 by 12 steps, with both ends included in the loops, puts
    // motifs exactly on its edges whatever the card size.
    const float sx = (X1 - X0) / 8, sy = (Y1 - Y0) / 12;
    for (int j = 0; j <= 12; ++j)
        for (int i = 0; i <= 8; ++i) {
            // Odd rows move right by half a step, so the motifs stand in a brick layout. At i = 8
            // an odd row's motif lands sx / 2 beyond X1.
            const Vec2 p{X0 + float(i) * sx + (j % 2 ? sx / 2 : 0), Y0 + float(j) * sy};
            r.Fill(RosettePath(p, 5.2f, 2.9f, 4, engine::PI / 4), ink);
            r.FillCircle(p + Vec2{sx / 2, 0}, 0.9f, ink);
        }
    GoldFrame(r);
    EndField(r);
    DrawMedallion(r, C, 31, 31, Color::Hex(0xB01A30), Color::Hex(0x4E0610));
    r.Fill(RosettePath(C, 22, 6.5f, 8), Gold(C.y - 22, C.y + 22));
    // The step between eight petals is pi / 4, so a turn of pi / 8 sets this smaller ring halfway
    // between the petals of the larger one.
    r.Fill(RosettePath(C, 13, 4.5f, 8, engine::PI / 8), Paint::Solid(art::GOLD_LIGHT));
    r.FillCircle(C, 3.6f, Solid(0x8E1124));
    r.FillCircle(C, 1.6f, Paint::Solid(art::GOLD_LIGHT));
}

void Chevrons(Raster& r) {
    BeginField(r, FieldLinear(Color::Hex(0x23874F), Color::Hex(0x0B3A22)));
    // Zigzag bands, V after V across the field.
    const float period = (X1 - X0) / 4, rise = 9, band = 5.5f;
    // Each band is 9 + 5.5 = 14.5 high, so the first, at Y0 - 16, ends 1.5 above the field, and
    // the pattern is already running when it comes in. A step of 13 leaves 7.5 of ground between
    // bands.
    for (float y = Y0 - 16; y < Y1 + 16; y += 13) {
        std::vector<Vec2> outline;
        // Nine points half a period apart span the field exactly, since 8 * period / 2 is its
        // width. Even points lie 9 lower than odd ones, which makes the zigzag.
        for (int k = 0; k <= 8; ++k) outline.push_back({X0 + float(k) * period / 2, y + (k % 2 ? 0 : rise)});
        // The lower edge runs back from right to left, so the outline closes as one ring. Running
        // it left to right as well would make the polygon cross itself.
        for (int k = 8; k >= 0; --k)
            outline.push_back({X0 + float(k) * period / 2, y + band + (k % 2 ? 0 : rise)});
        r.FillPolygon(outline, Solid(0xC9F2D6, 0.16f));
    }
    GoldFrame(r, 3, 1.2f);
    GoldFrame(r, 6, 0.7f);
    EndField(r);
    const std::vector<Vec2> lozenge = {{C.x, C.y - 38}, {C.x + 26, C.y}, {C.x, C.y + 38}, {C.x - 26, C.y}};
    // This dark lozenge reaches 4 further than the green one at each corner and is drawn first, so
    // it shows as a shadow around it.
    r.FillPolygon({{C.x, C.y - 42}, {C.x + 30, C.y}, {C.x, C.y + 42}, {C.x - 30, C.y}},
                  Solid(0x000000, 0.3f));
    r.FillPolygon(lozenge, Paint::Radial(C - Vec2{4, 8}, 40, Color::Hex(0x1E7A47), Color::Hex(0x08301B)));
    Path edge;
    edge.AddPolygon(lozenge);
    r.Stroke(edge, 2.4f, Gold(C.y - 38, C.y + 38));
    Path inner;
    inner.AddPolygon({{C.x, C.y - 32}, {C.x + 21.5f, C.y}, {C.x, C.y + 32}, {C.x - 21.5f, C.y}});
    // Pixel(r) sets a floor under the line width, so the line does not go below it when 0.7 units
    // would be finer. The other hairlines here do the same.
    r.Stroke(inner, std::max(Pixel(r), 0.7f), Paint::Solid(art::WithAlpha(art::GOLD_LIGHT, 0.7f)));
    art::DrawSuit(r, 0, C, 24, Gold(C.y - 12, C.y + 12));
}

void Scales(Raster& r) {
    BeginField(r, FieldRadial(Color::Hex(0x25A3A0), Color::Hex(0x0A3D47)));
    // Rows of overlapping scales, each row over the lower halves of the row above.
    const float radius = 8;
    const Paint rim = Paint::Solid(Color::Hex(0xF2D98A, 0.55f));
    // Rows must go from top to bottom, because each covers part of the one before. They start a
    // radius above the field and run past its foot, so no bare strip is left at either edge.
    for (int j = 0; Y0 - radius + float(j) * radius < Y1 + radius; ++j) {
        const float y = Y0 - radius + float(j) * radius;
        for (int i = -1; X0 + float(i) * 2 * radius < X1 + radius; ++i) {
            // Circles stand 16 apart and odd rows move by 8, so each scale sits over the join of
            // two in the row above. Starting at i = -1 fills the left edge in both kinds of row.
            const Vec2 m{X0 + float(i) * 2 * radius + (j % 2 ? radius : 0), y};
            r.FillCircle(m, radius,
                         Paint::Linear({0, m.y - radius}, Color::Hex(0x2DB5B0), {0, m.y + radius * 0.2f},
                                       Color::Hex(0x0D5A62)));
            Path arc;
            arc.AddCircle(m, radius - 0.5f);
            // The rim is stroked along with its own scale, so the next row hides its lower part.
            // Stroking all the rims after the loops would show whole circles.
            r.Stroke(arc, std::max(Pixel(r), 0.7f), rim);
        }
    }
    // The field's own light over the scales.
    r.Fill(FieldPath(), FieldRadial(Color{1, 1, 1, 0.08f}, Color{0, 0, 0, 0.35f}));
    GoldFrame(r);
    EndField(r);
    DrawMedallion(r, C, 25, 33, Color::Hex(0x1A8C8A), Color::Hex(0x06323A));
    art::DrawSuit(r, 3, C, 30, Gold(C.y - 15, C.y + 15));
}

void Harlequin(Raster& r) {
    BeginField(r, Solid(0x1C1E26));
    // The diamonds are a full cell wide and high, so neighbours meet only at their corners and the
    // dark ground between them forms the second set.
    const float dw = (X1 - X0) / 5, dh = (Y1 - Y0) / 6;
    Path lines;
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 5; ++i) {
            const Vec2 m{X0 + (float(i) + 0.5f) * dw, Y0 + (float(j) + 0.5f) * dh};
            const std::vector<Vec2> d = {
                {m.x, m.y - dh / 2}, {m.x + dw / 2, m.y}, {m.x, m.y + dh / 2}, {m.x - dw / 2, m.y}};
            r.FillPolygon(d, Paint::Linear({0, m.y - dh / 2}, Color::Hex(0xD6213B), {0, m.y + dh / 2},
                                           Color::Hex(0x8A0A1E)));
            lines.AddPolygon(d);
        }
    // The outlines are collected and stroked once after all the fills, so no later diamond paints
    // over half of a neighbour's line.
    r.Stroke(lines, std::max(Pixel(r), 0.6f), Paint::Solid(art::WithAlpha(art::GOLD_LIGHT, 0.55f)));
    r.Fill(FieldPath(), FieldRadial(Color{1, 1, 1, 0.06f}, Color{0, 0, 0, 0.3f}));
    GoldFrame(r, 3.5f, 1.3f);
    EndField(r);
    DrawMedallion(r, C, 22, 22, Color::Hex(0x2A2D38), Color::Hex(0x0C0D12));
    art::DrawSuit(r, 2, C + Vec2{0, 0.5f}, 22);
}

void CandyStripes(Raster& r) {
    BeginField(r, FieldLinear(Color::Hex(0xE8508A), Color::Hex(0xA01448)));
    Path stripes;
    // A stripe moves right by its own height on the way down, which gives a 45 degree slant. Those
    // crossing the lower left therefore have to begin far left of the card, hence the start at
    // -CARD_H.
    for (float t = -CARD_H; t < CARD_W + CARD_H; t += 13) {
        stripes.AddPolygon({{t, Y0 - 2},
                            {t + 5.5f, Y0 - 2},
                            {t + 5.5f + (Y1 - Y0 + 4), Y1 + 2},
                            {t + (Y1 - Y0 + 4), Y1 + 2}});
    }
    r.Fill(stripes, Solid(0xFFFFFF, 0.2f));
    FieldFrame(r, 4, 1.4f, Solid(0xFFF4F7, 0.9f));
    EndField(r);
    // A sweet in the middle: a white heart with a pink one inside.
    art::DrawSuit(r, 2, C + Vec2{0, 3}, 62, Paint::Radial(C, 40, Color{0, 0, 0, 0.25f}, Color{0, 0, 0, 0}));
    art::DrawSuit(r, 2, C, 54, Paint::Linear({0, C.y - 27}, art::FACE_TOP, {0, C.y + 27}, art::FACE_BOTTOM));
    // The gradient follows the raised heart: half of 42 is 21, and with the centre 1 higher it
    // runs from C.y - 22 to C.y + 20.
    art::DrawSuit(r, 2, C + Vec2{0, -1}, 42,
                  Paint::Linear({0, C.y - 22}, Color::Hex(0xF0608F), {0, C.y + 20}, Color::Hex(0xB0124D)));
    r.FillEllipse(C + Vec2{-9, -10}, 5, 3.2f, Solid(0xFFFFFF, 0.45f));
}

void Clover(Raster& r) {
    BeginField(r, FieldRadial(Color::Hex(0x3E9A48), Color::Hex(0x123F1A)));
    const Paint ink = Solid(0xD8F5C8, 0.15f);
    const float sx = (X1 - X0) / 6, sy = (Y1 - Y0) / 9;
    for (int j = 0; j <= 9; ++j)
        for (int i = 0; i <= 6; ++i) {
            // Even rows carry the suit and odd rows, half a step to the right, only a dot, so each
            // dot falls in the gap between four suits.
            const Vec2 p{X0 + float(i) * sx + (j % 2 ? sx / 2 : 0), Y0 + float(j) * sy};
            if (j % 2 == 0)
                art::DrawSuit(r, 0, p, 7, ink);
            else
                r.FillCircle(p, 1.1f, ink);
        }
    FieldFrame(r, 4, 1.2f, Solid(0xF4E9C2, 0.85f));
    EndField(r);
    // The four-leaf clover: four hearts with their points on the middle, and a stem.
    r.FillCircle(C, 40, Paint::Radial(C, 40, Color{0, 0, 0, 0.3f}, Color{0, 0, 0, 0}));
    Path stem;
    stem.MoveTo(C).CubicTo(C + Vec2{6, 14}, C + Vec2{16, 24}, C + Vec2{24, 40});
    // The stem goes down before the leaves so that they cover its upper end at the centre.
    r.Stroke(stem, 3.2f, Gold(C.y, C.y + 40));
    const Path heart = art::SuitPath(2);
    for (int k = 0; k < 4; ++k) {
        // The turns are 45, 135, 225 and 315 degrees, which puts the leaves on the diagonals. The
        // transforms below apply from right to left: the scale takes the point to 0.95 * 18.5 =
        // 17.6, the shift of -17.5 brings it almost to the origin, and only then does the heart
        // turn about it and move to C.
        const float turn = float(k) * engine::PI / 2 + engine::PI / 4;
        // The heart's point is at (0, 0.95) of its box: put it on the middle.
        const Affine place = Affine::Translate(C.x, C.y) * Affine::Rotate(turn) *
                             Affine::Translate(0, -17.5f) * Affine::Scale(18.5f);
        // The path is already in card coordinates, so all four leaves share one gradient from top
        // to bottom instead of each turning its own.
        r.Fill(heart.Transformed(place), Gold(C.y - 36, C.y + 36));
    }
    // A second loop keeps every vein above all the leaves. The same turn as the leaf's lays the
    // vein along its axis.
    for (int k = 0; k < 4; ++k) {
        const float turn = float(k) * engine::PI / 2 + engine::PI / 4;
        Path vein;
        vein.MoveTo(C).LineTo(C + Affine::Rotate(turn).Apply({0, -22}));
        r.Stroke(vein, std::max(Pixel(r), 0.7f), Paint::Solid(art::WithAlpha(art::GOLD_DARK, 0.8f)));
    }
    r.FillCircle(C, 2.2f, Paint::Solid(art::GOLD_DARK));
}

void SilverDamask(Raster& r) {
    BeginField(r, FieldRadial(Color::Hex(0x4C515C), Color::Hex(0x15171B)));
    const Paint dots = Solid(0xDDE3EE, 0.1f);
    // Rows start 5 into the field, so (y - Y0) / 10 is 0.5, 1.5, 2.5 and so on. Being far from
    // whole numbers, it gives the right row parity despite rounding in y, and odd rows shift by 5.
    for (float y = Y0 + 5; y < Y1; y += 10)
        for (float x = X0 + 5 + (int((y - Y0) / 10) % 2 ? 5.f : 0.f); x < X1; x += 10)
            r.FillCircle({x, y}, 0.8f, dots);
    FieldFrame(r, 4, 1.1f, Solid(0xE6EAF0, 0.8f));
    FieldFrame(r, 6.5f, 0.6f, Solid(0xE6EAF0, 0.45f));
    const Affine saved = r.Transform();
    Paint silver = Paint::Linear({0, -150}, Color::Hex(0xF4F6FA), {0, 150}, Color::Hex(0x8E95A2));
    // These three stops replace the two set by Paint::Linear, adding a middle tone with the same
    // ends.
    silver.stops = {{0, Color::Hex(0xF4F6FA)}, {0.5f, Color::Hex(0xC9CED8)}, {1, Color::Hex(0x8E95A2)}};
    // Multiplying onto the saved transform keeps the card's own placement. The motif is drawn
    // about its origin, and its 300 unit gradient comes to 111 card units at 0.37.
    r.SetTransform(saved * Affine::Translate(C.x, C.y) * Affine::Scale(0.37f));
    DrawDamask(r, silver);
    // The corner rosettes use card coordinates, so the transform has to be restored before them.
    r.SetTransform(saved);
    // Quarter rosettes in the corners.
    for (Vec2 corner : {Vec2{X0, Y0}, Vec2{X1, Y0}, Vec2{X0, Y1}, Vec2{X1, Y1}})
        r.Fill(RosettePath(corner, 16, 5, 8), Solid(0xDDE3EE, 0.35f));
    EndField(r);
}

}  // namespace

// Returns true once a back is drawn. For an id without a pattern here, such as 3 or 12, it returns
// false and leaves the raster untouched, so the caller can draw something else.
bool DrawPatternBack(Raster& r, int id) {
    switch (id) {
        case 1:
            Quatrefoil(r);
            return true;
        case 2:
            Chevrons(r);
            return true;
        case 6:
            Scales(r);
            return true;
        case 7:
            Harlequin(r);
            return true;
        case 11:
            CandyStripes(r);
            return true;
        case 13:
            Clover(r);
            return true;
        case 14:
            SilverDamask(r);
            return true;
        default:
            return false;
    }
}

}  // namespace storeart
