// The daily features' pictures: drawn in a 100 x 100 box (y down) like the icon family,
// scaled to the pixels they are shown at.
#include <cmath>

#include "engine/Raster.h"
#include "scene/ArtShapes.h"
#include "scene/DailyArt.h"

using engine::Affine;
using engine::Color;
using engine::Paint;
using engine::Path;
using engine::Raster;
using engine::Vec2;

namespace {

const Paint WHITE = Paint::Solid(Color::White());
const Color GREEN = Color::Hex(0x3FAE6A);
const Color GREEN_DARK = Color::Hex(0x1F7042);
const Color BOX_RED = Color::Hex(0xC8313E);
const Color BOX_RED_DARK = Color::Hex(0x8C1726);
const Color SLATE = Color::Hex(0x56646A);
const Color SLATE_DARK = Color::Hex(0x343E43);

// A picture and a raster drawing in the 100 x 100 box.
struct Canvas100 {
    // Must stay declared before r: members are initialised in declaration order, and r is built on
    // *picture.
    std::shared_ptr<engine::Picture> picture;
    Raster r;
    explicit Canvas100(int px) : picture(art::NewPicture(px, px)), r(*picture) {
        // The scale comes from the width the picture really has, not from px. At 50 pixels it is
        // 0.5, so a circle of radius 40 covers 20 pixels.
        r.SetTransform(Affine::Scale(float(picture->width) / 100.f));
    }
};

// Both paints are given in box coordinates, so one gradient runs unbroken across the points, the
// balls and the base band.
void DrawCrownShape(Raster& r, const Paint& body, const Paint& rim) {
    Path crown;
    crown.AddPolygon({{14, 36}, {32, 58}, {50, 24}, {68, 58}, {86, 36}, {79, 74}, {21, 74}});
    r.Fill(crown, body);
    r.Stroke(crown, 3.5f, rim);
    // The balls come after the outline and cover the sharp points: the middle one reaches down to
    // 25.5, past the peak at 24.
    for (Vec2 tip : {Vec2{13, 31}, Vec2{50, 19}, Vec2{87, 31}}) {
        r.FillCircle(tip, 6.5f, body);
        Path ring;
        ring.AddCircle(tip, 6.5f);
        r.Stroke(ring, 2.5f, rim);
    }
    r.FillRoundRect(20, 76, 60, 12, 3.5f, body);
    r.StrokeRoundRect(20, 76, 60, 12, 3.5f, 2.5f, rim);
}

// A wrapped box: its body, the lid (unless off) and the ribbon, with light from above.
void DrawBox(Raster& r, Color base, Color dark, Color ribbon, bool lidOn) {
    const Paint body = Paint::Linear({0, 46}, art::Mix(base, Color::White(), 0.12f), {0, 92}, dark);
    r.FillRoundRect(16, 46, 68, 46, 5, body);
    // One ribbon paint serves the front strip, the lid strip and the bow, so their shades agree at
    // the same height.
    const Paint band = Paint::Linear({0, 40}, art::Mix(ribbon, Color::White(), 0.35f), {0, 92}, ribbon);
    if (lidOn) {
        // The front strip goes down before the lid, which spans 32 to 50 and so overlaps the
        // body's top four units.
        r.FillRoundRect(43, 46, 14, 46, 0, band);
        r.FillRoundRect(10, 32, 80, 18, 5,
                        Paint::Linear({0, 32}, art::Mix(base, Color::White(), 0.3f), {0, 50}, base));
        // The lid has just covered the top of the front strip, so the ribbon is repeated on it,
        // one unit wider on each side.
        r.FillRoundRect(42, 32, 16, 18, 0, band);
        // The bow: two loops and a knot.
        Path loops;
        loops.MoveTo({50, 31}).CubicTo({36, 12}, {22, 24}, {34, 31}).Close();
        loops.MoveTo({50, 31}).CubicTo({64, 12}, {78, 24}, {66, 31}).Close();
        r.Fill(loops, band);
        r.Stroke(loops, 2.5f, Paint::Solid(art::Mix(ribbon, Color::Black(), 0.25f)));
        // The knot goes last, to hide the place where both loops start and end.
        r.FillCircle({50, 31}, 5, band);
    } else {
        // Open: the inside shows dark above the front, the lid leans against the side.
        r.FillRoundRect(18, 40, 64, 10, 3, Paint::Solid(art::Mix(dark, Color::Black(), 0.45f)));
        r.FillRoundRect(43, 46, 14, 46, 0, band);
        Path lid;
        lid.AddRoundRect(0, 0, 18, 48, 5);
        // The transform applies right to left: the lid turns about its own top left corner by 0.28
        // radians, about 16 degrees, and that corner then moves to (80, 42).
        r.Fill(lid.Transformed(Affine::Translate(80, 42) * Affine::Rotate(0.28f)),
               Paint::Solid(art::Mix(base, Color::White(), 0.2f)));
    }
}

}  // namespace

namespace daily_art {

engine::PicturePtr CalendarIcon(int pxSize) {
    Canvas100 c(pxSize);
    Raster& r = c.r;
    r.StrokeRoundRect(14, 22, 72, 66, 10, 8, WHITE);
    r.FillRoundRect(14, 22, 72, 20, 10, WHITE);
    // Squares off the lower corners of the rounded header bar, which ends at 42 as this strip
    // does.
    r.FillRoundRect(14, 32, 72, 10, 0, WHITE);
    for (float x : {34.f, 66.f}) r.FillRoundRect(x - 5, 10, 10, 22, 5, WHITE);
    // Columns start at 27, 44 and 61, rows at 52 and 68. The last cell ends at (72, 78), inside
    // the frame's inner edge at (82, 84).
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            r.FillRoundRect(27 + 17.f * float(col), 52 + 16.f * float(row), 11, 10, 2.5f, WHITE);
    return c.picture;
}

engine::PicturePtr WinMark(int pxSize) {
    Canvas100 c(pxSize);
    Raster& r = c.r;
    // The light sits up and to the left of the disc's centre. Its radius of 62 still reaches the
    // far edge, about 59 away, so the shading never runs out inside the disc.
    Paint disc = Paint::Radial({40, 34}, 62, art::Mix(GREEN, Color::White(), 0.25f), GREEN_DARK);
    r.FillCircle({50, 50}, 40, disc);
    Path rim;
    rim.AddCircle({50, 50}, 40);
    r.Stroke(rim, 3, Paint::Solid(art::WithAlpha(Color::White(), 0.5f)));
    Path check;
    check.MoveTo({31, 51}).LineTo({45, 65}).LineTo({70, 37});
    r.Stroke(check, 10, WHITE);
    return c.picture;
}

engine::PicturePtr Crown(int pxSize) {
    Canvas100 c(pxSize);
    Raster& r = c.r;
    Paint gold = Paint::Linear({0, 20}, art::GOLD_LIGHT, {0, 88}, art::GOLD_DARK);
    // Replaces the two stops set by Linear with three; the middle tone falls at about y = 57,
    // since 20 + 0.55 * 68 = 57.4.
    gold.stops = {{0, art::GOLD_LIGHT}, {0.55f, art::GOLD}, {1, art::GOLD_DARK}};
    DrawCrownShape(r, gold, Paint::Solid(art::Mix(art::GOLD_DARK, Color::Black(), 0.3f)));
    r.FillCircle({50, 62}, 5.5f, Paint::Solid(art::RED));
    for (float x : {32.f, 68.f}) r.FillCircle({x, 66}, 4, Paint::Solid(art::ROYAL_BLUE));
    return c.picture;
}

engine::PicturePtr TodayRing(int pxW, int pxH) {
    auto picture = art::NewPicture(pxW, pxH);
    Raster r(*picture);
    // Works in pixels instead of the 100 x 100 box, because width and height may differ and the
    // line must keep one thickness on all sides. It is 5 at a width of 100 and never under 2.
    const float w = float(pxW), h = float(pxH), line = std::max(2.f, w * 0.05f);
    // The stroke is centred on its outline, hence the inset of half a line plus one pixel. At
    // width 100 the outline starts at 3.5 and the ring's outer edge at 1.
    r.StrokeRoundRect(line / 2 + 1, line / 2 + 1, w - line - 2, h - line - 2, w * 0.16f, line,
                      Paint::Solid(art::GOLD_LIGHT));
    return picture;
}

engine::PicturePtr Box(BoxLook look, int pxSize) {
    Canvas100 c(pxSize);
    Raster& r = c.r;
    switch (look) {
        case BoxLook::Locked:
            DrawBox(r, SLATE, SLATE_DARK, art::Mix(art::GOLD_DARK, SLATE, 0.5f), true);
            break;
        case BoxLook::Next:
            // The glow is laid before the box so that it shows only around it. Both stops share
            // one colour and differ in alpha, so it fades without changing hue.
            r.FillCircle({50, 56}, 49,
                         Paint::Radial({50, 56}, 49, art::WithAlpha(art::GOLD_LIGHT, 0.75f),
                                       art::WithAlpha(art::GOLD_LIGHT, 0)));
            DrawBox(r, BOX_RED, BOX_RED_DARK, art::GOLD, true);
            break;
        case BoxLook::Open:
            DrawBox(r, BOX_RED, BOX_RED_DARK, art::GOLD, false);
            break;
    }
    return c.picture;
}

engine::PicturePtr Coins(int pxSize) {
    Canvas100 c(pxSize);
    Raster& r = c.r;
    // Three coins seen edge-on, heaped; the rim below each gives it its thickness.
    const Vec2 at[] = {{32, 66}, {68, 66}, {50, 46}};
    // Order matters: the upper coin is last in the array and so overlaps the two beneath it.
    for (Vec2 p : at) {
        r.FillEllipse(p + Vec2{0, 6}, 24, 14, Paint::Solid(art::GOLD_DARK));
        r.FillEllipse(p, 24, 14, Paint::Radial(p - Vec2{6, 4}, 28, art::GOLD_LIGHT, art::GOLD));
        Path rim;
        rim.AddEllipse(p, 17, 9);
        r.Stroke(rim, 2.5f, Paint::Solid(art::WithAlpha(art::GOLD_DARK, 0.8f)));
    }
    return c.picture;
}

}  // namespace daily_art
