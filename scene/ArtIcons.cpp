// The interface icons: one family of shapes drawn in a 100 x 100 box with rounded
// strokes of one weight, white, to be tinted by the button that shows them. The coin is
// the exception: it is money, and it is gold everywhere.
#include <cmath>
#include <vector>

#include "scene/ArtShapes.h"
#include "scene/CardArt.h"

using engine::Affine;
using engine::Color;
using engine::Paint;
using engine::Path;
using engine::Raster;
using engine::Vec2;

namespace {

constexpr float DEG = 3.14159265f / 180.f;
// Only Undo and Replay use this constant; the other shapes pass their own widths, so changing it
// does not restyle the whole family.
constexpr float LINE = 9;  // the family's stroke weight
const Paint WHITE = Paint::Solid(Color::White());

// With y running down, angles grow clockwise: 0 points right, 90 down and -90 straight up.
Vec2 Polar(Vec2 c, float r, float degrees) {
    return {c.x + r * std::cos(degrees * DEG), c.y + r * std::sin(degrees * DEG)};
}

// A filled shape whose corners are rounded by a thin stroke along its outline.
void FillRounded(Raster& r, const Path& p, float rounding = 4) {
    r.Fill(p, WHITE);
    // The stroke straddles the outline, so the shape also grows by half of rounding on every side.
    r.Stroke(p, rounding, WHITE);
}

// base is the middle of the head's back edge. dir must have length 1, since both the length and
// the width are scaled by it. For Undo, base (34, 36) and dir (-1, 0) put the tip at (15, 36) and
// the back corners at y = 21 and 51.
void ArrowHead(Raster& r, Vec2 base, Vec2 dir, float length, float halfWidth) {
    Vec2 side{-dir.y, dir.x};
    Path p;
    p.AddPolygon({base + dir * length, base + side * halfWidth, base - side * halfWidth});
    FillRounded(r, p, 3.5f);
}

std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner) {
    std::vector<Vec2> pts;
    // Ten points 36 degrees apart, starting at the top; even ones lie on the outer radius and odd
    // ones on the inner, which gives five tips.
    for (int i = 0; i < 10; ++i) pts.push_back(Polar(c, i % 2 ? inner : outer, -90 + 36.f * float(i)));
    return pts;
}

void DrawUndo(Raster& r) {
    Path shaft;
    // The arc about (56, 59) runs from (56, 36) to (56, 82), exactly where the two straight parts
    // meet it.
    shaft.MoveTo({32, 36}).LineTo({56, 36}).ArcTo({56, 59}, 23, 23, -90 * DEG, 90 * DEG).LineTo({36, 82});
    r.Stroke(shaft, LINE, WHITE);
    // The head starts two units inside the shaft, which begins at x = 32, so no seam shows between
    // them.
    ArrowHead(r, {34, 36}, {-1, 0}, 19, 15);
}

void DrawHint(Raster& r) {
    const Vec2 c{50, 43};
    Path bulb;
    bulb.MoveTo({40, 69}).LineTo({40, 64});
    bulb.CubicTo({40, 58}, {29, 53}, {29, 43});
    // Runs over the top from (29, 43) to (71, 43), the points where the side curves end and begin.
    bulb.ArcTo(c, 21, 21, 180 * DEG, 360 * DEG);
    bulb.CubicTo({71, 53}, {60, 58}, {60, 64});
    bulb.LineTo({60, 69});
    r.Stroke(bulb, 8, WHITE);
    r.FillRoundRect(37, 73, 26, 7, 3.5f, WHITE);
    r.FillRoundRect(42, 84, 16, 7, 3.5f, WHITE);
    Path rays;
    // Each ray is its own subpath, from radius 30 to 38, clear of the bulb's outer edge at 25.
    for (float a : {-90.f, -145.f, -35.f}) rays.MoveTo(Polar(c, 30, a)).LineTo(Polar(c, 38, a));
    r.Stroke(rays, 6, WHITE);
}

void DrawMenu(Raster& r) {
    for (float y : {26.f, 50.f, 74.f}) r.FillRoundRect(16, y - 5, 68, 10, 5, WHITE);
}

void DrawNewGame(Raster& r) {
    Path behind;
    behind.AddRoundRect(40, 10, 44, 62, 7);
    // Read right to left: the card's centre (62, 41) moves to the origin, the card turns there,
    // and then it moves back, so it tilts in place.
    r.Stroke(behind.Transformed(Affine::Translate(62, 41) * Affine::Rotate(12 * DEG) *
                                Affine::Translate(-62, -41)),
             6.5f, WHITE);
    // Cut the front card's place out of the one behind, with a gap, then draw it.
    r.SetBlend(Raster::Blend::Erase);
    // The front card's stroke reaches out to 13.75 on the left, while the cut starts at 12; the
    // same gap of 1.75 runs around all four sides.
    r.FillRoundRect(12, 20, 56, 74, 11, WHITE);
    // Without this the front card and the plus would erase as well.
    r.SetBlend(Raster::Blend::Over);
    r.StrokeRoundRect(17, 25, 46, 64, 7, 6.5f, WHITE);
    Path plus;
    plus.MoveTo({40, 45}).LineTo({40, 69}).MoveTo({28, 57}).LineTo({52, 57});
    r.Stroke(plus, 7, WHITE);
}

void DrawSettings(Raster& r) {
    const Vec2 c{50, 50};
    std::vector<Vec2> outline;
    // Each tooth takes 45 degrees: root, two tip corners, root, then a point midway to the next
    // tooth. That last point, at 22.5 between roots at 17 and 28, keeps the valley close to the
    // circle of radius 33.
    for (int i = 0; i < 8; ++i) {
        float a = 45.f * float(i);
        outline.push_back(Polar(c, 33, a - 17));
        outline.push_back(Polar(c, 44, a - 10));
        outline.push_back(Polar(c, 44, a + 10));
        outline.push_back(Polar(c, 33, a + 17));
        outline.push_back(Polar(c, 33, a + 22.5f));
    }
    Path gear;
    gear.AddPolygon(outline);
    FillRounded(r, gear, 3);
    r.SetBlend(Raster::Blend::Erase);
    // The hub is erased, not painted, so the background shows through it; this has to follow the
    // gear's fill.
    r.FillCircle(c, 14, WHITE);
    r.SetBlend(Raster::Blend::Over);
}

void Speaker(Raster& r) {
    Path body;
    body.AddPolygon({{14, 38}, {30, 38}, {50, 20}, {50, 80}, {30, 62}, {14, 62}});
    FillRounded(r, body, 5);
}

void DrawSoundOn(Raster& r) {
    Speaker(r);
    Path waves;
    waves.ArcTo({50, 50}, 15, 15, -45 * DEG, 45 * DEG);
    // The MoveTo starts a new subpath; without it a line would join the end of the inner wave to
    // the outer one.
    waves.MoveTo(Polar({50, 50}, 29, -50)).ArcTo({50, 50}, 29, 29, -50 * DEG, 50 * DEG);
    r.Stroke(waves, 7.5f, WHITE);
}

void DrawSoundOff(Raster& r) {
    Speaker(r);
    Path cross;
    cross.MoveTo({62, 38}).LineTo({84, 62}).MoveTo({84, 38}).LineTo({62, 62});
    r.Stroke(cross, 7.5f, WHITE);
}

void DrawReplay(Raster& r) {
    const Vec2 c{50, 53};
    const float radius = 31, end = 225;
    Path arc;
    // Sweeps 285 degrees clockwise from the upper right to the upper left, leaving a gap of 75
    // across the top for the arrowhead.
    arc.ArcTo(c, radius, radius, -60 * DEG, end * DEG);
    r.Stroke(arc, LINE, WHITE);
    Vec2 tip = Polar(c, radius, end);
    // The circle's tangent at the arc's end, in the direction of travel and already of length 1,
    // as ArrowHead requires. At 225 degrees it points up and to the right.
    Vec2 dir{-std::sin(end * DEG), std::cos(end * DEG)};
    // Backing off two units makes the head overlap the end of the stroke.
    ArrowHead(r, tip - dir * 2, dir, 18, 14);
}

void DrawBack(Raster& r) {
    Path chevron;
    chevron.MoveTo({62, 18}).LineTo({32, 50}).LineTo({62, 82});
    r.Stroke(chevron, 11, WHITE);
}

void DrawClose(Raster& r) {
    Path cross;
    cross.MoveTo({24, 24}).LineTo({76, 76}).MoveTo({76, 24}).LineTo({24, 76});
    r.Stroke(cross, 11, WHITE);
}

void DrawTrophy(Raster& r) {
    Path cup;
    cup.MoveTo({27, 14}).LineTo({73, 14}).LineTo({73, 32});
    cup.CubicTo({73, 51}, {63, 61}, {50, 61}).CubicTo({37, 61}, {27, 51}, {27, 32}).Close();
    FillRounded(r, cup);
    Path handles;
    handles.MoveTo({28, 22}).CubicTo({10, 22}, {10, 46}, {32, 48});
    handles.MoveTo({72, 22}).CubicTo({90, 22}, {90, 46}, {68, 48});
    r.Stroke(handles, 6, WHITE);
    // The stem starts inside the cup, whose bottom is at 61, and ends at 74 where the foot begins,
    // so the three join.
    r.FillRoundRect(44, 58, 12, 16, 0, WHITE);
    r.FillRoundRect(29, 74, 42, 12, 4, WHITE);
    r.SetBlend(Raster::Blend::Erase);
    r.FillPolygon(StarPoints({50, 35}, 11, 4.6f), WHITE);
    r.SetBlend(Raster::Blend::Over);
}

void DrawStatistics(Raster& r) {
    // All three bars end at y = 84 (54 + 30, 36 + 48, 16 + 68), four units above the base line. A
    // change of height needs a matching change of top.
    r.FillRoundRect(17, 54, 16, 30, 3, WHITE);
    r.FillRoundRect(42, 36, 16, 48, 3, WHITE);
    r.FillRoundRect(67, 16, 16, 68, 3, WHITE);
    r.FillRoundRect(10, 88, 80, 6, 3, WHITE);
}

void DrawHelp(Raster& r) {
    Path ring;
    ring.AddCircle({50, 50}, 41);
    r.Stroke(ring, 7, WHITE);
    Path mark;
    // 405 is 45 plus a full turn, so the angle keeps rising from 180 and the hook passes over the
    // top to its lower right, where the curve bends back to the stem.
    mark.ArcTo({50, 39}, 13, 13, 180 * DEG, 405 * DEG);
    mark.QuadTo({50, 51}, {50, 60});
    r.Stroke(mark, 8.5f, WHITE);
    r.FillCircle({50, 73}, 5.5f, WHITE);
}

void DrawCrown(Raster& r) {
    Path crown;
    crown.AddPolygon({{16, 34}, {33, 56}, {50, 24}, {67, 56}, {84, 34}, {78, 72}, {22, 72}});
    FillRounded(r, crown);
    for (Vec2 tip : {Vec2{15, 30}, Vec2{50, 19}, Vec2{85, 30}}) r.FillCircle(tip, 6.5f, WHITE);
    r.FillRoundRect(22, 76, 56, 11, 3.5f, WHITE);
    r.SetBlend(Raster::Blend::Erase);
    // The holes are centred on the band, which runs from 76 to 87, and are cut after it is filled.
    for (float x : {36.f, 50.f, 64.f}) r.FillCircle({x, 81.5f}, 2.8f, WHITE);
    r.SetBlend(Raster::Blend::Over);
}

void DrawCoin(Raster& r) {
    const Vec2 c{50, 50};
    Paint face = Paint::Radial({38, 34}, 66, art::GOLD_LIGHT, art::GOLD_DARK);
    face.stops = {{0, art::GOLD_LIGHT}, {0.5f, art::GOLD}, {1, art::GOLD_DARK}};
    r.FillCircle(c, 46, face);
    Path rim;
    // Radius 43.5 plus half the width of 4.5 gives 45.75, so the rim stays within the face's
    // radius of 46.
    rim.AddCircle(c, 43.5f);
    r.Stroke(rim, 4.5f, Paint::Solid(art::GOLD_DARK));
    Path inner;
    inner.AddCircle(c, 35);
    r.Stroke(inner, 2.5f, Paint::Solid(art::WithAlpha(art::GOLD_DARK, 0.7f)));
    // An embossed star: dark below, light above.
    r.FillPolygon(StarPoints(c + Vec2{1.5f, 2}, 21, 9), Paint::Solid(art::WithAlpha(art::GOLD_DARK, 0.9f)));
    // Drawn second so that the darker, shifted star shows only along its lower right edges.
    r.FillPolygon(StarPoints(c, 21, 9),
                  Paint::Linear({0, 29}, Color::Hex(0xFFF1B8), {0, 70}, art::GOLD_LIGHT));
    r.FillEllipse({36, 28}, 16, 8, Paint::Radial({36, 28}, Vec2{16, 8}, {1, 1, 1, 0.45f}, {1, 1, 1, 0}));
}

}  // namespace

engine::PicturePtr CardArt::Icon(IconKind kind, int pxSize) {
    auto picture = art::NewPicture(pxSize, pxSize);
    Raster r(*picture);
    r.SetTransform(Affine::Scale(float(picture->width) / 100.f));
    switch (kind) {
        case IconKind::Undo:
            DrawUndo(r);
            break;
        case IconKind::Hint:
            DrawHint(r);
            break;
        case IconKind::Menu:
            DrawMenu(r);
            break;
        case IconKind::NewGame:
            DrawNewGame(r);
            break;
        case IconKind::Settings:
            DrawSettings(r);
            break;
        case IconKind::SoundOn:
            DrawSoundOn(r);
            break;
        case IconKind::SoundOff:
            DrawSoundOff(r);
            break;
        case IconKind::Replay:
            DrawReplay(r);
            break;
        case IconKind::Back:
            DrawBack(r);
            break;
        case IconKind::Close:
            DrawClose(r);
            break;
        case IconKind::Trophy:
            DrawTrophy(r);
            break;
        case IconKind::Statistics:
            DrawStatistics(r);
            break;
        case IconKind::Help:
            DrawHelp(r);
            break;
        case IconKind::Crown:
            DrawCrown(r);
            break;
        case IconKind::Coin:
            DrawCoin(r);
            break;
    }
    return picture;
}
