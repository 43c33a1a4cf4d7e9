// The printed backgrounds: damask, harlequin diamonds, regency stripes and art-deco fans.
// A pattern repeats exactly, tone on tone, so it stays quiet behind the cards and small
// in a file.
#include <cmath>

#include "scene/ArtShapes.h"
#include "scene/StoreArtKit.h"

using engine::Color;
using engine::Paint;
using engine::Path;
using engine::Picture;
using engine::Raster;
using engine::Vec2;

namespace storeart {
namespace {

struct Sheet {
    std::shared_ptr<Picture> picture;
    float w, h, s;
};

Sheet NewSheet(int pxW, int pxH) {
    auto picture = art::NewPicture(pxW, pxH);
    const float w = float(picture->width), h = float(picture->height);
    return {picture, w, h, std::min(w, h) / 1080.f};
}

Paint Pool(const Sheet& c, Color centre, Color edge) {
    return Paint::Radial({c.w / 2, c.h * 0.42f}, 0.56f * std::hypot(c.w, c.h), centre, edge);
}

// The light a table lamp throws on the middle of the cloth.
void Lamp(Raster& r, const Sheet& c, float strength) {
    FillAll(r, Paint::Radial({c.w / 2, c.h * 0.4f}, 0.5f * c.h, Color{1, 1, 1, strength}, Color{1, 1, 1, 0}));
}

}  // namespace

engine::PicturePtr DamaskBackground(int pxW, int pxH, Color ground, Color groundEdge, Color ink) {
    Sheet c = NewSheet(pxW, pxH);
    Raster r(*c.picture);
    FillAll(r, Pool(c, ground, groundEdge));
    // Half-drop repeat: every other column of motifs sits half a tile lower, with small
    // rosettes in the gaps, as the weave of a damask cloth repeats.
    const float tw = 300 * c.s, th = 360 * c.s;
    const int mw = int(std::lround(tw * 0.8f)), mh = int(std::lround(th * 0.8f));
    const Picture motif = DamaskTile(mw, mh);
    const Path flower = RosettePath({0, 0}, 26 * c.s, 9 * c.s, 4, engine::PI / 4);
    for (int j = -1; j * th < c.h + th; ++j) {
        for (int i = -1; i * tw < c.w + tw; ++i) {
            for (int half = 0; half < 2; ++half) {
                const float x = float(i) * tw + float(half) * tw / 2,
                            y = float(j) * th + float(half) * th / 2;
                r.Blit(motif, std::round(x - float(mw) / 2), std::round(y - float(mh) / 2), float(mw),
                       float(mh), ink);
                const Vec2 gap{x + tw / 2, y};
                r.Fill(flower.Transformed(engine::Affine::Translate(gap.x, gap.y)), Paint::Solid(ink));
                r.FillCircle(gap, 5 * c.s, Paint::Solid(ink));
            }
        }
    }
    Lamp(r, c, 0.05f);
    Vignette(r, 0.35f);
    return c.picture;
}

engine::PicturePtr Diamonds(int pxW, int pxH) {
    Sheet c = NewSheet(pxW, pxH);
    Raster r(*c.picture);
    const Color dark = Color::Hex(0x2A1638), light = Color::Hex(0x3C2150);
    FillAll(r, Paint::Solid(dark));
    const float dw = 180 * c.s, dh = 270 * c.s;
    // The lighter set of diamonds; the darker set is the ground showing between them.
    for (int j = -1; j * dh < c.h + dh; ++j)
        for (int i = -1; i * dw < c.w + dw; ++i) {
            const Vec2 m{float(i) * dw + dw / 2, float(j) * dh + dh / 2};
            r.FillPolygon(
                {{m.x, m.y - dh / 2}, {m.x + dw / 2, m.y}, {m.x, m.y + dh / 2}, {m.x - dw / 2, m.y}},
                Paint::Linear({0, m.y - dh / 2}, art::Mix(light, Color::White(), 0.04f), {0, m.y + dh / 2},
                              light));
        }
    // The overcheck: dashed gold lines through the middles of the diamonds, parallel to
    // their edges. Every middle, light or dark, lies on a line x = k dw +- y dw / dh.
    Path dashes;
    const float dash = 16 * c.s, stepLength = 30 * c.s;
    for (float side : {1.f, -1.f}) {
        const float len = std::hypot(dw, dh);
        const Vec2 dir{side * dw / len, dh / len};
        const float total = (c.h + 2 * dh) / dir.y;
        const int reach = int(std::ceil(c.h / dh)) + 2;
        for (int k = -reach; float(k) * dw < c.w + float(reach) * dw; ++k) {
            const Vec2 start{float(k) * dw - side * dw, -dh};
            for (float t = 0; t < total; t += stepLength) {
                const Vec2 a = start + dir * t, b = start + dir * (t + dash);
                if (std::max(a.x, b.x) < -dw || std::min(a.x, b.x) > c.w + dw) continue;
                dashes.MoveTo(a).LineTo(b);
            }
        }
    }
    r.Stroke(dashes, 2.2f * c.s, Paint::Solid(Color::Hex(0xD9B45A, 0.32f)), engine::LineCap::Butt);
    Lamp(r, c, 0.06f);
    Vignette(r, 0.4f);
    return c.picture;
}

engine::PicturePtr Stripes(int pxW, int pxH) {
    Sheet c = NewSheet(pxW, pxH);
    Raster r(*c.picture);
    const Color wide = Color::Hex(0x15503A), satin = Color::Hex(0x1C6248);
    FillAll(r, Paint::Solid(wide));
    const float period = 150 * c.s;
    const Paint gold = Paint::Solid(Color::Hex(0xD8BA6A, 0.5f));
    const Paint faint = Paint::Solid(Color::Hex(0xD8BA6A, 0.16f));
    for (float x0 = -period / 4; x0 < c.w + period; x0 += period) {
        // The satin stripe, with a sheen across it like a woven silk.
        const float sx = x0 + period * 0.5f, sw = period * 0.42f;
        Paint sheen = Paint::Linear({sx, 0}, satin, {sx + sw, 0}, satin);
        sheen.stops = {{0, art::Mix(satin, Color::Black(), 0.1f)},
                       {0.45f, art::Mix(satin, Color::White(), 0.08f)},
                       {1, art::Mix(satin, Color::Black(), 0.1f)}};
        Path band;
        band.AddRect(sx, 0, sw, c.h);
        r.Fill(band, sheen);
        for (float px : {sx - 5 * c.s, sx + sw + 5 * c.s}) {
            Path pin;
            pin.AddRect(std::round(px - 1.2f * c.s), 0, std::max(1.f, std::round(2.4f * c.s)), c.h);
            r.Fill(pin, gold);
        }
        Path thin;
        thin.AddRect(std::round(x0 + period * 0.25f - 0.6f * c.s), 0, std::max(1.f, std::round(1.2f * c.s)),
                     c.h);
        r.Fill(thin, faint);
    }
    Lamp(r, c, 0.07f);
    Vignette(r, 0.45f);
    return c.picture;
}

engine::PicturePtr DecoFans(int pxW, int pxH) {
    Sheet c = NewSheet(pxW, pxH);
    Raster r(*c.picture);
    const float radius = 84 * c.s;
    const Color top = Color::Hex(0x1D2026), bottom = Color::Hex(0x0C0D10);
    const Color gold = Color::Hex(0xD4AF5A);
    FillAll(r, Paint::Solid(bottom));
    // Row after row of fans, each row drawn over the lower halves of the one above, so
    // every fan shows as an arch opening upwards.
    for (int j = -1; float(j) * radius < c.h + 2 * radius; ++j) {
        const float y = float(j) * radius;
        const float shift = (j % 2 != 0) ? radius : 0;
        for (int i = -1; float(i) * 2 * radius < c.w + 2 * radius; ++i) {
            const Vec2 m{float(i) * 2 * radius + shift, y};
            r.FillCircle(m, radius, Paint::Linear({0, y - radius}, top, {0, y}, bottom));
            Path rim, inner, core, ribs;
            rim.AddCircle(m, radius - 1.5f * c.s);
            inner.AddCircle(m, radius * 0.7f);
            core.AddCircle(m, radius * 0.42f);
            for (int k = 1; k < 8; ++k) {
                const float a = engine::PI + float(k) * engine::PI / 8;
                const Vec2 d{std::cos(a), std::sin(a)};
                ribs.MoveTo(m + d * (radius * 0.42f)).LineTo(m + d * (radius * 0.7f));
            }
            r.Stroke(rim, 2.4f * c.s, Paint::Solid(art::WithAlpha(gold, 0.42f)));
            r.Stroke(inner, 1.4f * c.s, Paint::Solid(art::WithAlpha(gold, 0.26f)));
            r.Stroke(ribs, 1.4f * c.s, Paint::Solid(art::WithAlpha(gold, 0.2f)), engine::LineCap::Butt);
            r.Fill(core, Paint::Solid(art::WithAlpha(gold, 0.07f)));
            r.Stroke(core, 1.2f * c.s, Paint::Solid(art::WithAlpha(gold, 0.3f)));
        }
    }
    Lamp(r, c, 0.05f);
    Vignette(r, 0.45f);
    return c.picture;
}

}  // namespace storeart
