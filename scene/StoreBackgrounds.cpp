// The table backgrounds of the shop. The cards are the point of the table: every
// background keeps its contrast low where the columns lie and darkens towards the edges.
//
// They are downloaded, so their size matters: grain that is noise from pixel to pixel
// (as on the table's own felt) costs about two megabytes in a PNG, while smooth
// gradients, woven and printed patterns that repeat exactly, and grain that runs smoothly
// along one direction cost a half to a tenth of that. Everything but item 0 is drawn so.
#include <cmath>
#include <vector>

#include "scene/ArtShapes.h"
#include "scene/StoreArt.h"
#include "scene/StoreArtKit.h"

using engine::Color;
using engine::Paint;
using engine::Path;
using engine::Picture;
using engine::Raster;
using engine::Vec2;
using storeart::FillAll;
using storeart::Fractal;
using storeart::Hash;
using storeart::Noise;

namespace {

struct Sheet {
    std::shared_ptr<Picture> picture;
    float w, h;
    float s;  // pixels per unit of a 1080-wide portrait screen
};

Sheet NewSheet(int pxW, int pxH) {
    auto picture = art::NewPicture(pxW, pxH);
    const float w = float(picture->width), h = float(picture->height);
    return {picture, w, h, std::min(w, h) / 1080.f};
}

// A pool of light over the columns falling off into the corners, as the table's felt.
Paint Pool(const Sheet& c, Color centre, Color middle, Color edge) {
    const float radius = 0.56f * std::hypot(c.w, c.h);
    Paint p = Paint::Radial({c.w / 2, c.h * 0.42f}, radius, centre, edge);
    p.stops = {{0, centre}, {0.45f, middle}, {1, edge}};
    return p;
}

// ---- Felts ---------------------------------------------------------------------------

engine::PicturePtr Felt(int pxW, int pxH, Color centre, Color middle, Color edge, Color warmth) {
    Sheet c = NewSheet(pxW, pxH);
    Raster r(*c.picture);
    FillAll(r, Pool(c, centre, middle, edge));
    storeart::AddWeave(*c.picture, 4.f, 6, warmth);
    storeart::Vignette(r, 0.25f);
    return c.picture;
}

// ---- Woods ---------------------------------------------------------------------------

struct WoodTone {
    Color light, dark, line;
};

// Boards running up the screen, with their grain along them: the grain changes slowly
// from row to row, which is what a PNG's row filter packs best.
engine::PicturePtr Wood(int pxW, int pxH, const WoodTone& tone, std::uint32_t seed) {
    Sheet c = NewSheet(pxW, pxH);
    Picture& p = *c.picture;
    const float boardW = 180 * c.s, ring = 15 * c.s, boardLength = 1500 * c.s;
    const int boards = int(std::ceil(c.w / boardW)) + 1;
    // Where each board's butt joint lies, and each board's own shade.
    std::vector<float> joint(static_cast<std::size_t>(boards)), shade(static_cast<std::size_t>(boards) * 8);
    for (int b = 0; b < boards; ++b) {
        joint[std::size_t(b)] = (Hash(b, 1, seed) * 0.5f + 0.5f) * boardLength;
        for (int k = 0; k < 8; ++k) shade[std::size_t(b) * 8 + std::size_t(k)] = Hash(b, k + 7, seed) * 0.09f;
    }
    const float xOffset = boardW * 0.35f;
    for (int y = 0; y < p.height; ++y) {
        std::uint32_t* row = p.pixels.data() + std::size_t(y) * p.width;
        const float fy = float(y);
        for (int x = 0; x < p.width; ++x) {
            const float fx = float(x) + xOffset;
            const int b = int(fx / boardW);
            const float u = fx - float(b) * boardW;
            const float along = fy + joint[std::size_t(b)];
            const int piece = int(along / boardLength);
            const float v = along - float(piece) * boardLength;
            const std::uint32_t pieceSeed = seed + std::uint32_t(b * 31 + piece * 7);
            // Growth rings as the saw met them, bent by a slow warp, with a pale early wood
            // and a dark late wood in each ring. A board sawn through the heart of the log
            // shows them as straight lines; one sawn off to the side cuts the rings at a
            // slant and shows them as arches, one inside the other.
            const float warp = Fractal(u / (260 * c.s), v / (900 * c.s), pieceSeed, 3) * 50 * c.s;
            float rings;
            if (Hash(b, piece, seed + 5) > -0.2f) {
                const float heart = boardW * (0.5f + 0.25f * Hash(b, piece, seed + 6));
                const float fine = ring * 0.6f;
                const float depth = fine * 3 + v * (7 * fine / boardLength);
                const float across = (u + warp - heart) * 0.8f;
                rings = std::sqrt(depth * depth + across * across) / fine;
            } else {
                rings = (u + warp + v * 0.02f) / ring;
            }
            rings += Noise(u / (40 * c.s), v / (600 * c.s), pieceSeed) * 0.8f;
            const float f = rings - std::floor(rings);
            const float late = std::pow(0.5f + 0.5f * std::cos(f * 2 * engine::PI), 6.f);
            // Fine streaks along the grain, and a broad figure.
            const float streak = Noise(u / (2.6f * c.s), v / (420 * c.s), pieceSeed + 3) * 0.08f;
            const float figure = Fractal(u / (70 * c.s), v / (1100 * c.s), pieceSeed + 9, 2) * 0.22f;
            float t = std::clamp(0.3f + late * 0.55f + streak + figure, 0.f, 1.f);
            Color colour = art::Mix(tone.light, tone.dark, t);
            const float lift = 1 + shade[std::size_t(b) * 8 + std::size_t(piece & 7)];
            // The seams between boards: a dark gap and a soft edge either side.
            const float edge = std::min(u, boardW - u), end = std::min(v, boardLength - v);
            const float gap = std::min(edge, end) / c.s;
            if (gap < 5) {
                const float k = gap < 1.5f ? 0.f : (gap - 1.5f) / 3.5f;
                colour = art::Mix(tone.line, colour, 0.35f + 0.65f * k);
            }
            row[x] = Picture::Pack(std::uint8_t(std::clamp(colour.r * lift, 0.f, 1.f) * 255 + 0.5f),
                                   std::uint8_t(std::clamp(colour.g * lift, 0.f, 1.f) * 255 + 0.5f),
                                   std::uint8_t(std::clamp(colour.b * lift, 0.f, 1.f) * 255 + 0.5f), 255);
        }
    }
    Raster r(p);
    // A varnish: a soft sheen high on the table.
    FillAll(r, Paint::Radial({c.w / 2, c.h * 0.35f}, 0.6f * c.h, Color{1, 0.95f, 0.85f, 0.10f},
                             Color{1, 0.95f, 0.85f, 0}));
    storeart::Vignette(r, 0.45f);
    return c.picture;
}

// ---- Gradients -----------------------------------------------------------------------

engine::PicturePtr Sunset(int pxW, int pxH) {
    Sheet c = NewSheet(pxW, pxH);
    Raster r(*c.picture);
    Paint sky = Paint::Linear({0, 0}, Color::Hex(0x1E1538), {0, c.h}, Color::Hex(0xD8703E));
    sky.stops = {{0, Color::Hex(0x1E1538)},
                 {0.35f, Color::Hex(0x3A1F4F)},
                 {0.62f, Color::Hex(0x7A2F5C)},
                 {0.84f, Color::Hex(0xB8474E)},
                 {1, Color::Hex(0xD8703E)}};
    FillAll(r, sky);
    // The sun just under the bottom edge, and its glow up into the sky.
    const Vec2 sun{c.w * 0.5f, c.h * 1.02f};
    Paint glow = Paint::Radial(sun, 0.75f * c.h, Color::Hex(0xFFC46B, 0.55f), Color::Hex(0xFF8A50, 0));
    glow.stops = {
        {0, Color::Hex(0xFFC46B, 0.55f)}, {0.3f, Color::Hex(0xFF9A5A, 0.3f)}, {1, Color::Hex(0xFF8A50, 0)}};
    FillAll(r, glow);
    // Banks of cloud lit from below, soft at their edges.
    {
        Picture clouds(c.picture->width, c.picture->height);
        Raster cr(clouds);
        for (int bank = 0; bank < 5; ++bank) {
            const float y = c.h * (0.52f + 0.075f * float(bank)) + Hash(bank, 2, 41) * 24 * c.s;
            const float x = c.w * (0.5f + Hash(bank, 3, 41) * 0.45f);
            const Color lit = art::Mix(Color::Hex(0xFFB27A), Color::Hex(0xFF8080), float(bank) / 5);
            const int puffs = 4 + (bank % 3);
            for (int puff = 0; puff < puffs; ++puff) {
                const float t = float(puff) - float(puffs - 1) / 2;
                const float rx = (55 + 45 * (Hash(bank, puff + 20, 41) * 0.5f + 0.5f)) * c.s;
                const float ry =
                    (16 + 14 * (Hash(bank, puff + 30, 41) * 0.5f + 0.5f)) * c.s * (1 - std::abs(t) * 0.15f);
                const Vec2 at{x + t * 62 * c.s + Hash(bank, puff + 10, 41) * 20 * c.s,
                              y - ry * 0.4f + Hash(bank, puff + 40, 41) * 8 * c.s};
                cr.FillEllipse(at, rx, ry,
                               Paint::Linear({0, at.y - ry}, art::WithAlpha(lit, 0.05f), {0, at.y + ry},
                                             art::WithAlpha(lit, 0.3f)));
            }
        }
        Raster::BoxBlur(clouds, std::max(1, int(7 * c.s)), 3);
        r.Draw(clouds, {});
    }
    // Rolling hills against the glow, the far ones paler.
    for (int layer = 0; layer < 2; ++layer) {
        const float base = c.h * (layer == 0 ? 0.9f : 0.945f);
        std::vector<Vec2> hills = {{c.w, c.h}, {0, c.h}};
        for (float x = 0; x <= c.w + 8; x += 8 * c.s) {
            const float k = x / c.w * engine::PI * 2;
            const float lift = std::sin(k * (1.3f + layer * 0.6f) + 1.7f * float(layer)) * 22 +
                               std::sin(k * (2.9f + layer) + 0.4f) * 12 + std::sin(k * 6.1f + 2.1f) * 4;
            hills.push_back({x, base - (26 + lift) * c.s});
        }
        r.FillPolygon(hills, Paint::Solid(layer == 0 ? Color::Hex(0x6A2C4E) : Color::Hex(0x2E1430)));
    }
    storeart::Vignette(r, 0.35f, {0.5f, 0.4f});
    return c.picture;
}

engine::PicturePtr Midnight(int pxW, int pxH) {
    Sheet c = NewSheet(pxW, pxH);
    Raster r(*c.picture);
    FillAll(r, Pool(c, Color::Hex(0x233A72), Color::Hex(0x152552), Color::Hex(0x070D22)));
    // A faint band of the galaxy across the sky.
    Path band;
    band.MoveTo({-0.1f * c.w, c.h * 0.78f})
        .CubicTo({c.w * 0.3f, c.h * 0.55f}, {c.w * 0.7f, c.h * 0.38f}, {c.w * 1.1f, c.h * 0.12f})
        .LineTo({c.w * 1.1f, c.h * 0.28f})
        .CubicTo({c.w * 0.7f, c.h * 0.52f}, {c.w * 0.3f, c.h * 0.7f}, {-0.1f * c.w, c.h * 0.92f})
        .Close();
    {
        Picture haze(c.picture->width, c.picture->height);
        Raster hr(haze);
        hr.Fill(band, Paint::Solid(Color::Hex(0x8FA8E8, 0.16f)));
        Raster::BoxBlur(haze, std::max(2, int(60 * c.s)), 3);
        r.Draw(haze, {});
    }
    // Stars: many faint ones, some bright ones with a glow, a few that sparkle.
    const int count = int(420 * c.w * c.h / (1080.f * 1920.f));
    for (int i = 0; i < count; ++i) {
        const Vec2 at{(Hash(i, 1, 77) * 0.5f + 0.5f) * c.w, (Hash(i, 2, 77) * 0.5f + 0.5f) * c.h};
        const float bright = std::pow(Hash(i, 3, 77) * 0.5f + 0.5f, 3.f);
        const float radius = (0.7f + 1.6f * bright) * c.s;
        const Color tint = Hash(i, 4, 77) > 0.6f ? Color::Hex(0xFFE6B0) : Color::Hex(0xDDE6FF);
        if (bright > 0.35f)
            r.FillCircle(
                at, radius * 4,
                Paint::Radial(at, radius * 4, art::WithAlpha(tint, 0.25f * bright), art::WithAlpha(tint, 0)));
        r.FillCircle(at, radius, Paint::Solid(art::WithAlpha(tint, 0.35f + 0.6f * bright)));
        if (bright > 0.75f) {
            Path sparkle = storeart::StarPath(at, radius * 7, radius * 0.7f, 4);
            r.Fill(sparkle,
                   Paint::Radial(at, radius * 7, art::WithAlpha(tint, 0.8f), art::WithAlpha(tint, 0)));
        }
    }
    storeart::Vignette(r, 0.3f);
    return c.picture;
}

engine::PicturePtr Ocean(int pxW, int pxH) {
    Sheet c = NewSheet(pxW, pxH);
    Raster r(*c.picture);
    Paint sea = Paint::Linear({0, 0}, Color::Hex(0x1C7F8E), {0, c.h}, Color::Hex(0x041A2A));
    sea.stops = {{0, Color::Hex(0x1C7F8E)}, {0.4f, Color::Hex(0x0F5068)}, {1, Color::Hex(0x041A2A)}};
    FillAll(r, sea);
    // Shafts of light from the surface, fanning out and fading with depth, soft-edged as
    // light in water is.
    Picture light(c.picture->width, c.picture->height);
    Raster lr(light);
    const Vec2 source{c.w * 0.55f, -0.35f * c.h};
    for (int i = 0; i < 11; ++i) {
        const float a = engine::PI / 2 + (float(i) - 5) * 0.06f + Hash(i, 1, 19) * 0.02f;
        const float spread = 0.008f + 0.01f * (Hash(i, 2, 19) * 0.5f + 0.5f);
        const float reach = c.h * (1.15f + 0.25f * Hash(i, 3, 19));
        const Vec2 d0{std::cos(a - spread), std::sin(a - spread)},
            d1{std::cos(a + spread), std::sin(a + spread)};
        const float strength = 0.1f + 0.08f * (Hash(i, 4, 19) * 0.5f + 0.5f);
        Paint shaft = Paint::Linear({0, 0}, Color{0.75f, 1, 0.95f, strength}, {0, c.h * 0.8f},
                                    Color{0.75f, 1, 0.95f, 0});
        lr.FillPolygon({source, source + d0 * reach, source + d1 * reach}, shaft);
    }
    Raster::BoxBlur(light, std::max(1, int(10 * c.s)), 3);
    r.Draw(light, {});
    // The bright surface far above.
    FillAll(r,
            Paint::Linear({0, 0}, Color{0.8f, 1, 0.95f, 0.18f}, {0, c.h * 0.18f}, Color{0.8f, 1, 0.95f, 0}));
    storeart::Vignette(r, 0.3f);
    return c.picture;
}

}  // namespace

engine::PicturePtr StoreArt::Background(int id, int pxW, int pxH) {
    switch (id) {
        case 1:
            return Felt(pxW, pxH, Color::Hex(0x2F5FB0), Color::Hex(0x1F4287), Color::Hex(0x0B1C45),
                        {0.8f, 0.9f, 1});
        case 2:
            return Felt(pxW, pxH, Color::Hex(0x9A2335), Color::Hex(0x761826), Color::Hex(0x3A0A12),
                        {1, 0.8f, 0.8f});
        case 3:
            return Felt(pxW, pxH, Color::Hex(0x4E5A68), Color::Hex(0x3A4450), Color::Hex(0x161B22),
                        {0.9f, 0.95f, 1});
        case 4:
            return Felt(pxW, pxH, Color::Hex(0x137E7E), Color::Hex(0x0D6063), Color::Hex(0x03272C),
                        {0.8f, 1, 1});
        case 5:
            return Wood(pxW, pxH, {Color::Hex(0x7A4A2A), Color::Hex(0x3B2012), Color::Hex(0x1A0C06)}, 3);
        case 6:
            return Wood(pxW, pxH, {Color::Hex(0xB67A3E), Color::Hex(0x7A4A20), Color::Hex(0x3A200C)}, 11);
        case 7:
            return Sunset(pxW, pxH);
        case 8:
            return Midnight(pxW, pxH);
        case 9:
            return Ocean(pxW, pxH);
        case 10:
            return storeart::DamaskBackground(pxW, pxH, Color::Hex(0x7E1A28), Color::Hex(0x35070E),
                                              Color::Hex(0xC8404F, 0.42f));
        case 11:
            return storeart::DamaskBackground(pxW, pxH, Color::Hex(0x1E3A6E), Color::Hex(0x08142E),
                                              Color::Hex(0x5479C4, 0.36f));
        case 12:
            return storeart::Diamonds(pxW, pxH);
        case 13:
            return storeart::Stripes(pxW, pxH);
        case 14:
            return storeart::DecoFans(pxW, pxH);
        default:
            return CardArt::Background(pxW, pxH);
    }
}

engine::PicturePtr StoreArt::Miniature(const Picture& background, int pxW, int pxH) {
    auto picture = art::NewPicture(pxW, pxH);
    Raster r(*picture);
    r.Blit(background, 0, 0, float(picture->width), float(picture->height));
    return picture;
}

std::string StoreArt::BackgroundName(int id) {
    static const char* names[BACKGROUND_COUNT] = {
        "Green felt",     "Royal blue felt", "Burgundy felt", "Slate felt",      "Peacock felt",
        "Walnut boards",  "Honey oak",       "Sunset",        "Midnight",        "Ocean light",
        "Crimson damask", "Royal damask",    "Harlequin",     "Regency stripes", "Art deco",
    };
    return id >= 0 && id < BACKGROUND_COUNT ? names[id] : "";
}
