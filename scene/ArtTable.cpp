// The table around the cards: felt, shadows, glows, empty pile outlines, and the
// interface's buttons, panels and particle sprites.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "scene/ArtShapes.h"
#include "scene/CardArt.h"

using engine::Affine;
using engine::Color;
using engine::Paint;
using engine::Path;
using engine::Picture;
using engine::Raster;
using engine::Vec2;

namespace {

constexpr float CORNER_RATIO = 0.07f;  // card corner radius / card width

// Integer hash of a lattice point: the same felt every run, with no visible repeat.
float Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = std::uint32_t(x) * 0x8DA6B343u ^ std::uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return float(h & 0xFFFFFF) / float(0xFFFFFF) * 2.f - 1.f;  // -1 .. 1
}

std::uint8_t AddTo(std::uint32_t channel, float delta) {
    return std::uint8_t(std::clamp(float(channel & 0xFF) + delta, 0.f, 255.f) + 0.5f);
}

// Felt: fine fibres and a soft mottling, tiny in amplitude so the table never competes
// with the cards. The fibres are a small tile that wraps seamlessly (random grain smeared
// along a diagonal, wrapping at the tile's edges); at a few levels of brightness a repeat
// every 128 pixels cannot be seen, and a tile costs a lookup per pixel where hashing
// every pixel of a 1080 x 1920 table would cost ten times as much.
void AddFeltTexture(Picture& p) {
    constexpr int TILE = 128, SMEAR = 3;
    std::vector<float> grain(TILE * TILE), fibres(TILE * TILE);
    for (int y = 0; y < TILE; ++y)
        for (int x = 0; x < TILE; ++x) grain[y * TILE + x] = Hash(x, y, 7);
    for (int y = 0; y < TILE; ++y) {
        for (int x = 0; x < TILE; ++x) {
            float sum = 0;
            for (int k = -SMEAR; k <= SMEAR; ++k)
                sum += grain[((y + k) & (TILE - 1)) * TILE + ((x + k) & (TILE - 1))];
            fibres[y * TILE + x] =
                grain[y * TILE + x] * 2.2f + sum * (3.2f / std::sqrt(float(2 * SMEAR + 1)));
        }
    }
    // Mottling: value noise on a coarse lattice, interpolated smoothly.
    const float cell = std::max(24.f, 90.f * float(std::min(p.width, p.height)) / 1080.f);
    const int cols = int(float(p.width) / cell) + 2, rows = int(float(p.height) / cell) + 2;
    std::vector<float> lattice(std::size_t(cols) * rows);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) lattice[std::size_t(j) * cols + i] = Hash(i, j, 11) * 4.f;
    auto smooth = [](float t) { return t * t * (3 - 2 * t); };
    for (int y = 0; y < p.height; ++y) {
        float fy = float(y) / cell;
        int j = int(fy);
        float v = smooth(fy - float(j));
        const float* top = &lattice[std::size_t(j) * cols];
        const float* bottom = top + cols;
        const float* tileRow = &fibres[(y & (TILE - 1)) * TILE];
        std::uint32_t* row = p.pixels.data() + std::size_t(y) * p.width;
        for (int x = 0; x < p.width; ++x) {
            float fx = float(x) / cell;
            int i = int(fx);
            float u = smooth(fx - float(i));
            float up = top[i] + (top[i + 1] - top[i]) * u, down = bottom[i] + (bottom[i + 1] - bottom[i]) * u;
            float d = tileRow[x & (TILE - 1)] + up + (down - up) * v;
            std::uint32_t px = row[x];
            row[x] = Picture::Pack(AddTo(px, d * 0.8f), AddTo(px >> 8, d), AddTo(px >> 16, d * 0.8f),
                                   std::uint8_t(px >> 24));
        }
    }
}

engine::PicturePtr GlowPicture(int pxW, int pxH, Color colour) {
    const float w = float(std::max(1, pxW)), h = float(std::max(1, pxH));
    const float m = std::ceil(CardArt::GLOW_MARGIN * w);
    auto picture = art::NewPicture(int(w + 2 * m), int(h + 2 * m));
    Raster r(*picture);
    const float radius = CORNER_RATIO * w;
    // A broad ring around the edge, blurred into a halo...
    const float out = 0.05f * w;
    r.StrokeRoundRect(m - out, m - out, w + 2 * out, h + 2 * out, radius + out, 0.075f * w,
                      Paint::Solid(art::WithAlpha(colour, 0.95f)));
    Raster::BoxBlur(*picture, std::max(1, int(std::lround(0.03f * w))));
    // ...and a bright line hugging the card, so the outline reads even on a busy table.
    const float line = std::max(1.5f, 0.022f * w);
    Picture core(picture->width, picture->height);
    Raster rc(core);
    rc.StrokeRoundRect(m - line, m - line, w + 2 * line, h + 2 * line, radius + line, line,
                       Paint::Solid(art::Mix(colour, Color::White(), 0.45f)));
    Raster::BoxBlur(core, std::max(1, int(std::lround(0.004f * w))), 2);
    r.Draw(core, {});
    return picture;
}

}  // namespace

engine::PicturePtr CardArt::Shadow(int pxW, int pxH) {
    const float w = float(std::max(1, pxW)), h = float(std::max(1, pxH));
    const float m = std::ceil(SHADOW_MARGIN * w);
    auto picture = art::NewPicture(int(w + 2 * m), int(h + 2 * m));
    Raster r(*picture);
    // Light from above: the shadow falls a little lower than the card and is a touch
    // narrower, so it shows most under the bottom edge.
    const float drop = 0.025f * w, inset = 0.012f * w;
    r.FillRoundRect(m + inset, m + drop, w - 2 * inset, h - inset, CORNER_RATIO * w,
                    Paint::Solid({0, 0, 0, 0.55f}));
    Raster::BoxBlur(*picture, std::max(1, int(std::lround(0.03f * w))));
    return picture;
}

engine::PicturePtr CardArt::Glow(int pxW, int pxH, Color colour) { return GlowPicture(pxW, pxH, colour); }
engine::PicturePtr CardArt::GlowRed(int pxW, int pxH) { return GlowPicture(pxW, pxH, Color{1, 0.22f, 0.2f}); }
engine::PicturePtr CardArt::GlowBlack(int pxW, int pxH) {
    return GlowPicture(pxW, pxH, Color{1, 0.76f, 0.22f});
}
engine::PicturePtr CardArt::HintShadow(int pxW, int pxH) {
    return GlowPicture(pxW, pxH, Color{1, 0.93f, 0.5f});
}

int CardArt::GlowSliceBorder(int pxW) {
    // Margin, corner, and the reach of the blur along the edge past the corner.
    return int(std::ceil((GLOW_MARGIN + CORNER_RATIO + 0.1f) * float(std::max(1, pxW))));
}

engine::PicturePtr CardArt::FocusRing(int pxSize, float pxPerUnit) {
    auto picture = art::NewPicture(pxSize, pxSize);
    Raster r(*picture);
    const float size = float(picture->width), unit = std::max(pxPerUnit, 0.05f);
    // A dark halo under a white line: it reads on the felt and on a white card alike.
    const float halo = std::max(3.f, 13 * unit), line = std::max(2.f, 7 * unit);
    const float radius = std::max(3.f, 16 * unit);
    r.StrokeRoundRect(0, 0, size, size, radius, halo, Paint::Solid({0.05f, 0.1f, 0.12f, 0.55f}));
    const float in = (halo - line) / 2;
    r.StrokeRoundRect(in, in, size - 2 * in, size - 2 * in, radius - in, line, Paint::Solid(Color::White()));
    return picture;
}

engine::PicturePtr CardArt::Background(int pxW, int pxH) {
    auto picture = art::NewPicture(pxW, pxH);
    Raster r(*picture);
    const float w = float(picture->width), h = float(picture->height);
    // A light pool a little above the middle (where the columns are) that falls off into
    // the corners; the radius follows the diagonal so both orientations look the same.
    const float radius = 0.56f * std::hypot(w, h);
    Paint felt = Paint::Radial({w / 2, h * 0.42f}, radius, Color::Hex(0x2C8A50), Color::Hex(0x0B361F));
    felt.stops = {{0, Color::Hex(0x2C8A50)},
                  {0.35f, Color::Hex(0x247A45)},
                  {0.7f, Color::Hex(0x195D35)},
                  {1, Color::Hex(0x0B361F)}};
    Path all;
    all.AddRect(0, 0, w, h);
    r.Fill(all, felt);
    AddFeltTexture(*picture);
    return picture;
}

engine::PicturePtr CardArt::EmptySlot(int pxW, int pxH, SlotKind kind) {
    auto picture = art::NewPicture(pxW, pxH);
    Raster r(*picture);
    const float w = float(picture->width), h = float(picture->height);
    r.SetTransform(Affine::Scale(w / CARD_WIDTH, h / CARD_HEIGHT));
    const float cw = CARD_WIDTH, ch = CARD_HEIGHT, corner = CORNER_RATIO * cw;
    const float line = std::max(2.2f, 1.5f * CARD_WIDTH / w);
    r.FillRoundRect(0, 0, cw, ch, corner, Paint::Solid({0, 0, 0, 0.12f}));
    r.StrokeRoundRect(0, 0, cw, ch, corner, line, Paint::Solid({1, 1, 1, 0.42f}));
    // Symbols are drawn opaque apart and laid on faintly, so overlapping strokes inside
    // a symbol do not show as darker seams.
    const int symbolPx = int(std::lround(w * 0.52f));
    const float symbolUnits = cw * 0.52f;
    auto layOn = [&](const engine::Picture& symbol, Color tint) {
        r.Blit(symbol, (cw - symbolUnits) / 2, (ch - symbolUnits) / 2, symbolUnits, symbolUnits, tint);
    };
    switch (kind) {
        case SlotKind::Tableau:
            break;
        case SlotKind::Foundation: {
            art::TextPlacement a;
            a.capHeight = 62;
            art::DrawTextCentred(r, "A", cw / 2, ch / 2 - 31, a, {1, 1, 1, 0.32f});
            break;
        }
        case SlotKind::StockEnabled:
            layOn(*Icon(IconKind::Replay, symbolPx), {1, 1, 1, 0.55f});
            break;
        case SlotKind::StockBlocked: {
            auto symbol = art::NewPicture(symbolPx, symbolPx);
            Raster s(*symbol);
            s.SetTransform(Affine::Scale(float(symbolPx) / 100.f));
            Path ring;
            ring.AddCircle({50, 50}, 38);
            s.Stroke(ring, 9, Paint::Solid(Color::White()));
            Path bar;
            bar.MoveTo({23, 23}).LineTo({77, 77});
            s.Stroke(bar, 9, Paint::Solid(Color::White()));
            layOn(*symbol, {1, 0.62f, 0.58f, 0.7f});
            break;
        }
    }
    return picture;
}

engine::PicturePtr CardArt::ButtonBackground(int pxW, int pxH, Color colour) {
    auto picture = art::NewPicture(pxW, pxH);
    Raster r(*picture);
    const float w = float(picture->width), h = float(picture->height);
    const float radius = std::min(w, h) / 2;
    const float lip = std::max(1.f, 0.07f * h);
    // A darker lip under the body gives the pill a little thickness.
    r.FillRoundRect(0, 0, w, h, radius, Paint::Solid(art::Mix(colour, Color::Black(), 0.45f)));
    Paint body = Paint::Linear({0, 0}, art::Mix(colour, Color::White(), 0.22f), {0, h - lip}, colour);
    body.stops = {{0, art::Mix(colour, Color::White(), 0.22f)},
                  {0.55f, colour},
                  {1, art::Mix(colour, Color::Black(), 0.12f)}};
    r.FillRoundRect(0, 0, w, h - lip, radius, body);
    // The soft inner highlight over the upper half.
    const float in = std::max(1.f, 0.08f * h);
    r.FillRoundRect(in, in, w - 2 * in, (h - lip) * 0.5f - in, std::max(0.f, radius - in),
                    Paint::Linear({0, in}, {1, 1, 1, 0.38f}, {0, (h - lip) * 0.5f}, {1, 1, 1, 0.02f}));
    r.StrokeRoundRect(0, 0, w, h, radius, std::max(1.f, 0.02f * h),
                      Paint::Solid(art::WithAlpha(art::Mix(colour, Color::Black(), 0.55f), 0.6f)));
    return picture;
}

engine::PicturePtr CardArt::PanelBackground(int pxW, int pxH) {
    auto picture = art::NewPicture(pxW, pxH);
    Raster r(*picture);
    const float w = float(picture->width), h = float(picture->height);
    const float radius = std::clamp(std::min(w, h) * 0.06f, 6.f, 48.f);
    r.FillRoundRect(
        0, 0, w, h, radius,
        Paint::Linear({0, 0}, {0.11f, 0.13f, 0.18f, 0.86f}, {0, h}, {0.05f, 0.06f, 0.09f, 0.92f}));
    const float line = std::max(1.f, std::min(w, h) * 0.005f);
    r.StrokeRoundRect(0, 0, w, h, radius, line, Paint::Solid({1, 1, 1, 0.30f}));
    // A faint second line just inside catches the light along the top.
    r.StrokeRoundRect(line * 2, line * 2, w - line * 4, h - line * 4, std::max(0.f, radius - line * 2), line,
                      Paint::Linear({0, 0}, {1, 1, 1, 0.12f}, {0, h * 0.3f}, {1, 1, 1, 0}));
    return picture;
}

engine::PicturePtr CardArt::Spark(int pxSize) {
    auto picture = art::NewPicture(pxSize, pxSize);
    Raster r(*picture);
    const float s = float(picture->width), c = s / 2;
    Paint glow = Paint::Radial({c, c}, c, Color::White(), {1, 1, 1, 0});
    glow.stops = {{0, {1, 1, 1, 1}}, {0.18f, {1, 1, 1, 0.9f}}, {0.45f, {1, 1, 1, 0.3f}}, {1, {1, 1, 1, 0}}};
    r.FillCircle({c, c}, c, glow);
    return picture;
}

engine::PicturePtr CardArt::Star(int pxSize) {
    auto picture = art::NewPicture(pxSize, pxSize);
    const float s = float(picture->width), c = s / 2;
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i) {
        float a = -3.14159265f / 2 + float(i) * 3.14159265f / 5;
        float radius = (i % 2 == 0 ? 0.36f : 0.155f) * s;
        points.push_back({c + radius * std::cos(a), c + 0.03f * s + radius * std::sin(a)});
    }
    // A blurred copy under the sharp star makes it twinkle rather than sit flat.
    Raster r(*picture);
    r.FillPolygon(points, Paint::Solid({1, 1, 1, 0.8f}));
    Raster::BoxBlur(*picture, std::max(1, int(std::lround(0.05f * s))));
    r.FillPolygon(points, Paint::Solid(Color::White()));
    return picture;
}
