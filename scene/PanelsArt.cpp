/*
 * Draws the pieces the interface is made of, each into a fresh picture of the pixel size asked
 * for. The public functions share one path: take a new picture, point a Raster at it, lay shapes
 * from back to front, and return it. Nothing is kept between calls, so the order in which pictures
 * are asked for does not matter; the order of the strokes inside a function does. Measures are
 * fractions of the width, height or corner radius, and line widths have a floor of one pixel so
 * that they survive at small sizes. y grows downwards from the top edge.
 */
#include "scene/PanelsArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/Raster.h"
#include "scene/ArtShapes.h"
#include "scene/CardArt.h"

using engine::Affine;
using engine::Color;
using engine::Paint;
using engine::Raster;
using engine::Vec2;

namespace panels_art {

namespace {

// Turns degrees into the radians that std::cos, std::sin and Affine::Rotate are given here.
constexpr float DEG = 3.14159265f / 180.f;
constexpr Color ACCENT{0.85f, 0.55f, 0.18f, 1};

// A pill-shaped groove or bar filling the picture's height.
void Pill(Raster& r, float w, float h, const Paint& paint) { r.FillRoundRect(0, 0, w, h, h / 2, paint); }

// A five-pointed star of outer radius `radius`.
void Star(Raster& r, Vec2 centre, float radius, Color colour) {
    // Ten points 36 degrees apart, tips and inner corners by turns. The first lies at -90 degrees,
    // which is straight up because y grows downwards: for a centre of (50, 50) and a radius of 10
    // it is (50, 40), and the next one sits only 4.2 from the centre.
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i) {
        float a = (-90 + 36.f * float(i)) * DEG;
        float rr = i % 2 ? radius * 0.42f : radius;
        points.push_back({centre.x + rr * std::cos(a), centre.y + rr * std::sin(a)});
    }
    r.FillPolygon(points, Paint::Solid(colour));
}

std::uint8_t Byte(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

// A rounded rectangle filled with a vertical gradient, straight into a transparent picture.
// A panel's card covers a good part of the screen; filled row by row, with the coverage of
// the corner pixels worked out from their distance to the corner's centre, it costs a
// tenth of what the general path filler spends on the same area.
void FillCardBody(engine::Picture& picture, float radius, Color top, Color bottom) {
    const int w = picture.width, h = picture.height;
    // Held to half the shorter side, so that the corner zones at opposite edges cannot overlap and
    // a pixel belongs to one corner circle at most.
    const float r = std::min(radius, std::min(float(w), float(h)) / 2);
    for (int y = 0; y < h; ++y) {
        // A picture one pixel high has no gradient to spread and would otherwise divide by zero.
        const float t = h > 1 ? float(y) / float(h - 1) : 0;
        const Color c = art::Mix(top, bottom, t);
        const std::uint32_t solid = engine::Picture::Pack(Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        std::uint32_t* row = &picture.At(0, y);
        // Distances are measured from the pixel's centre, hence the half.
        const float py = float(y) + 0.5f;
        // The centre of the corner circles this row passes, if it passes any.
        const float cy = py < r ? r : py > float(h) - r ? float(h) - r : -1;
        // -1 marks a row that passes no corner; a real centre is not negative. Such a row is
        // filled in one go, and with a radius of 0 every row takes this way.
        if (cy < 0) {
            std::fill(row, row + w, solid);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            const float px = float(x) + 0.5f;
            const float cx = px < r ? r : px > float(w) - r ? float(w) - r : -1;
            if (cx < 0) {
                row[x] = solid;
                continue;
            }
            // The edge is one pixel wide: a pixel centre exactly r from the corner's centre gets
            // half coverage, half a pixel nearer gets all, half a pixel farther none. With r = 20,
            // pixel (5, 6) lies 14.5 and 13.5 from the centre at (20, 20), a distance of 19.81, so
            // its coverage is 0.69.
            const float coverage = std::clamp(r + 0.5f - std::hypot(px - cx, py - cy), 0.f, 1.f);
            // The pixel is overwritten, not blended, with only its alpha scaled. Outside the
            // corner it is left as it was, which is why the picture has to start transparent.
            if (coverage > 0)
                row[x] = engine::Picture::Pack(Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a * coverage));
        }
    }
}

}  // namespace

engine::PicturePtr Body(int pxW, int pxH, float radius, Color colour) {
    auto picture = art::NewPicture(pxW, pxH);
    Raster r(*picture);
    const float w = float(pxW), h = float(pxH);
    // The lip is the strip by which the body stops short of the bottom. At a height of 100 it is 7
    // pixels, and the body covers the upper 93.
    const float lip = std::max(1.f, 0.07f * h);
    radius = std::min(radius, std::min(w, h) / 2);
    // The darker lip under the body gives the control a little thickness.
    r.FillRoundRect(0, 0, w, h, radius, Paint::Solid(art::Mix(colour, Color::Black(), 0.45f)));
    // Linear is called for its two end points; the three stops set next replace its colours, light
    // at the top, the plain colour halfway, slightly dark at the bottom.
    Paint body = Paint::Linear({0, 0}, colour, {0, h - lip}, colour);
    body.stops = {{0, art::Mix(colour, Color::White(), 0.24f)},
                  {0.5f, colour},
                  {1, art::Mix(colour, Color::Black(), 0.12f)}};
    r.FillRoundRect(0, 0, w, h - lip, radius, body);
    // The gloss is inset by this much and ends at 45% of the body: at a height of 100 it runs from
    // y = 6 to about 42. Its radius shrinks by the same inset, and stops at 0, so its corners stay
    // parallel to the body's.
    const float in = std::max(1.f, 0.06f * h);
    r.FillRoundRect(in, in, w - 2 * in, (h - lip) * 0.45f - in, std::max(0.f, radius - in),
                    Paint::Linear({0, in}, {1, 1, 1, 0.30f}, {0, (h - lip) * 0.45f}, {1, 1, 1, 0.02f}));
    // Drawn last and round the full height, so that one outline holds the body and the lip
    // together.
    r.StrokeRoundRect(0, 0, w, h, radius, std::max(1.f, 0.02f * h),
                      Paint::Solid(art::WithAlpha(art::Mix(colour, Color::Black(), 0.55f), 0.6f)));
    return picture;
}

engine::PicturePtr Card(int pxW, int pxH, float radius) {
    auto picture = art::NewPicture(pxW, pxH);
    Raster r(*picture);
    const float w = float(pxW), h = float(pxH);
    // Has to come before both strokes: it writes pixels straight into the picture and would wipe
    // out whatever lies there.
    FillCardBody(*picture, radius, {0.10f, 0.19f, 0.16f, 0.96f}, {0.04f, 0.09f, 0.07f, 0.97f});
    const float line = std::max(1.f, radius * 0.06f);
    r.StrokeRoundRect(0, 0, w, h, radius, line, Paint::Solid(art::WithAlpha(art::GOLD, 0.55f)));
    // A faint second line inside catches the light along the top.
    r.StrokeRoundRect(line * 2.5f, line * 2.5f, w - line * 5, h - line * 5,
                      std::max(0.f, radius - line * 2.5f), line,
                      Paint::Linear({0, 0}, {1, 1, 1, 0.16f}, {0, radius * 3}, {1, 1, 1, 0}));
    return picture;
}

engine::PicturePtr Row(int pxW, int pxH, float radius) {
    auto picture = art::NewPicture(pxW, pxH);
    Raster r(*picture);
    r.FillRoundRect(0, 0, float(pxW), float(pxH), radius, Paint::Solid({1, 1, 1, 0.07f}));
    return picture;
}

engine::PicturePtr Switch(int pxW, int pxH, bool on) {
    auto picture = art::NewPicture(pxW, pxH);
    Raster r(*picture);
    const float w = float(pxW), h = float(pxH);
    if (on) {
        Pill(r, w, h, Paint::Linear({0, 0}, art::Mix(ACCENT, Color::White(), 0.2f), {0, h}, ACCENT));
    } else {
        Pill(r, w, h, Paint::Solid({0.20f, 0.24f, 0.23f, 1}));
        r.StrokeRoundRect(0, 0, w, h, h / 2, std::max(1.f, 0.04f * h), Paint::Solid({1, 1, 1, 0.28f}));
    }
    const float knob = h * 0.40f;
    // The knob's centre is half a height from its end, so it sits on the centre of the pill's
    // round end. In a 100 by 50 switch it is at x = 75 when on and 25 when off, with a radius of
    // 20 that leaves 5 pixels of track round it.
    const Vec2 centre{on ? w - h / 2 : h / 2, h / 2};
    r.FillCircle({centre.x, centre.y + h * 0.04f}, knob, Paint::Solid({0, 0, 0, 0.28f}));
    r.FillCircle(
        centre, knob,
        Paint::Linear({0, centre.y - knob}, Color::White(), {0, centre.y + knob}, {0.86f, 0.86f, 0.84f, 1}));
    return picture;
}

engine::PicturePtr Track(int pxW, int pxH) {
    auto picture = art::NewPicture(pxW, pxH);
    Raster r(*picture);
    const float w = float(pxW), h = float(pxH);
    Pill(r, w, h, Paint::Solid({0, 0, 0, 0.42f}));
    r.StrokeRoundRect(0, 0, w, h, h / 2, std::max(1.f, 0.08f * h), Paint::Solid({1, 1, 1, 0.18f}));
    return picture;
}

engine::PicturePtr Fill(int pxW, int pxH) {
    auto picture = art::NewPicture(pxW, pxH);
    Raster r(*picture);
    const float h = float(pxH);
    // The same pill shape as Track, so that both ends match the groove when the heights agree.
    Pill(r, float(pxW), h, Paint::Linear({0, 0}, art::Mix(ACCENT, Color::White(), 0.25f), {0, h}, ACCENT));
    return picture;
}

engine::PicturePtr Knob(int pxSize) {
    auto picture = art::NewPicture(pxSize, pxSize);
    Raster r(*picture);
    // A radius of 0.42 leaves room for the shadow: moved down by 0.04, it ends at 0.96 of the size
    // and is not cut off.
    const float s = float(pxSize), c = s / 2, radius = s * 0.42f;
    r.FillCircle({c, c + s * 0.04f}, radius, Paint::Solid({0, 0, 0, 0.3f}));
    r.FillCircle({c, c}, radius,
                 Paint::Linear({0, c - radius}, Color::White(), {0, c + radius}, {0.88f, 0.88f, 0.86f, 1}));
    Vec2 centre{c, c};
    engine::Path ring;
    ring.AddCircle(centre, radius * 0.55f);
    r.Stroke(ring, std::max(1.f, s * 0.06f), Paint::Solid(ACCENT));
    return picture;
}

engine::PicturePtr Logo(int pxW, int pxH) {
    auto picture = art::NewPicture(pxW, pxH);
    Raster r(*picture);
    const float w = float(pxW), h = float(pxH);
    // The fan: the four aces, alternating colours, turned about a point under the fan.
    const float cardW = w * 0.2f, cardH = cardW * CardArt::CARD_HEIGHT / CardArt::CARD_WIDTH;
    // Pictures need whole pixels, while the layout keeps the exact cardW and cardH; the floor of 8
    // keeps a tiny logo from asking for empty cards.
    const int pxCardW = std::max(8, int(std::lround(cardW))), pxCardH = std::max(8, int(std::lround(cardH)));
    const Vec2 pivot{w / 2, h * 0.60f};
    const int suits[] = {3, 2, 0, 1};
    const float angles[] = {-30, -10, 10, 30};
    engine::PicturePtr shadow = CardArt::Shadow(pxCardW, pxCardH);
    // The shadow's picture is larger than the card by the same margin on each side, so it has to
    // be drawn that much up and to the left to sit under it.
    const float margin = (float(shadow->width) - float(pxCardW)) / 2;
    for (int i = 0; i < 4; ++i) {
        // Read from right to left: the card is hung with its bottom edge 0.08 of its height above
        // the origin, turned about the origin, then moved to the pivot. Each shadow is drawn just
        // before its own face, so it falls on the cards already laid.
        Affine place = Affine::Translate(pivot.x, pivot.y) * Affine::Rotate(angles[i] * DEG) *
                       Affine::Translate(-cardW / 2, -cardH * 1.08f);
        r.Draw(*shadow, place * Affine::Translate(-margin, -margin + cardH * 0.02f));
        engine::PicturePtr face = CardArt::Face(suits[i], 0, pxCardW, pxCardH);
        r.Draw(*face, place * Affine::Scale(cardW / float(face->width), cardH / float(face->height)));
    }
    art::TextPlacement big;
    big.capHeight = h * 0.15f;
    big.maxWidth = w * 0.96f;
    // The dark copy goes first, shifted a little right and down, as a shadow for the gold title.
    // The y given is the top of the capitals: the title fills 0.645 to 0.795 of the height, clear
    // of the smaller line at 0.875.
    art::DrawTextCentred(r, "QUENLOW", w / 2 + h * 0.008f, h * 0.645f + h * 0.012f, big, {0, 0, 0, 0.55f});
    art::DrawTextCentred(r, "QUENLOW", w / 2, h * 0.645f, big, art::GOLD_LIGHT);
    art::TextPlacement small;
    small.capHeight = h * 0.065f;
    small.maxWidth = w * 0.8f;
    art::DrawTextCentred(r, "S O L I T A I R E", w / 2, h * 0.875f, small, {0.97f, 0.96f, 0.92f, 1});
    return picture;
}

engine::PicturePtr Banner(int pxW, int pxH, bool win) {
    auto picture = art::NewPicture(pxW, pxH);
    Raster r(*picture);
    const float w = float(pxW), h = float(pxH);
    const Color base = win ? art::GOLD : Color{0.36f, 0.42f, 0.50f, 1};
    const Color dark = art::Mix(base, Color::Black(), 0.4f);
    // The ribbon's notched tails, behind the band.
    for (int side = 0; side < 2; ++side) {
        // Measures from the left edge for the first tail and from the right edge for the second,
        // so one list of points serves both. At a width of 1000 the notch is at x = 60, then at
        // 940. The tails reach in to 0.17 and the band starts at 0.08, so their inner ends are
        // hidden under it.
        auto x = [&](float f) { return side == 0 ? f * w : w - f * w; };
        r.FillPolygon({{x(0), h * 0.30f},
                       {x(0.17f), h * 0.30f},
                       {x(0.17f), h * 0.98f},
                       {x(0), h * 0.98f},
                       {x(0.06f), h * 0.64f}},
                      Paint::Solid(dark));
    }
    Paint band = Paint::Linear({0, h * 0.06f}, base, {0, h * 0.86f}, base);
    band.stops = {
        {0, art::Mix(base, Color::White(), 0.45f)}, {0.5f, base}, {1, art::Mix(base, Color::Black(), 0.2f)}};
    r.FillRoundRect(w * 0.08f, h * 0.06f, w * 0.84f, h * 0.78f, h * 0.12f, band);
    r.StrokeRoundRect(w * 0.08f, h * 0.06f, w * 0.84f, h * 0.78f, h * 0.12f, std::max(1.f, h * 0.015f),
                      Paint::Solid(art::WithAlpha(dark, 0.8f)));
    const Color ink = win ? Color{0.30f, 0.17f, 0.03f, 1} : Color{0.97f, 0.96f, 0.92f, 1};
    art::TextPlacement how;
    how.capHeight = h * 0.25f;
    how.maxWidth = w * 0.6f;
    // The band's middle is at 0.06 + 0.78 / 2 = 0.45 of the height; half the capital height is
    // taken off because y is the top of the letters. The limit of 0.6 of the width keeps the words
    // between the stars' centres at 0.15 and 0.85.
    art::DrawTextCentred(r, win ? "YOU WON!" : "GAME OVER", w / 2, h * 0.45f - how.capHeight / 2, how, ink);
    const Color starColour = win ? Color{1, 0.97f, 0.85f, 1} : Color{0.85f, 0.88f, 0.92f, 1};
    Star(r, {w * 0.15f, h * 0.45f}, h * 0.1f, starColour);
    Star(r, {w * 0.85f, h * 0.45f}, h * 0.1f, starColour);
    return picture;
}

}  // namespace panels_art
