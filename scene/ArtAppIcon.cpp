// The application's own icon, for the desktop's menu, the task bar and the window: two
// fanned cards on a rounded tile of the table's felt. It is drawn for each size it is
// shown at; below 32 pixels the back card goes, since at that size it would only blur
// the one shape that must read, the spade.
#include <algorithm>
#include <cmath>

#include "scene/ArtShapes.h"
#include "scene/CardArt.h"

using engine::Affine;
using engine::Color;
using engine::Paint;
using engine::Raster;

namespace {

constexpr float DEG = 3.14159265f / 180.f;
constexpr float BOX = 100;  // the icon is designed in a 100 x 100 box
constexpr float CARD_W = 50, CARD_H = 70;

void DrawTile(Raster& r, float pixel) {
    Paint felt =
        Paint::Radial({BOX / 2, BOX * 0.4f}, BOX * 0.75f, Color::Hex(0x2C8A50), Color::Hex(0x0B361F));
    felt.Stop(0.5f, Color::Hex(0x217243));
    r.FillRoundRect(2, 2, BOX - 4, BOX - 4, 20, felt);
    r.StrokeRoundRect(2, 2, BOX - 4, BOX - 4, 20, std::max(pixel, 1.5f), Paint::Solid(Color::Hex(0x0A2E1A)));
}

// Drawing units of the card around its centre, turned by `degrees`.
Affine CardMap(const Affine& box, float cx, float cy, float degrees) {
    return box * Affine::Translate(cx, cy) * Affine::Rotate(degrees * DEG);
}

void DrawShadow(Raster& r, const Affine& map) {
    r.SetTransform(map * Affine::Translate(1.5f, 2.5f));
    r.FillRoundRect(-CARD_W / 2, -CARD_H / 2, CARD_W, CARD_H, 6, Paint::Solid({0, 0, 0, 0.35f}));
}

void DrawBackCard(Raster& r, const Affine& map, float scale) {
    DrawShadow(r, map);
    int w = std::max(1, int(std::lround(CARD_W * scale))), h = std::max(1, int(std::lround(CARD_H * scale)));
    auto back = CardArt::Back(w, h);
    r.SetTransform(map);
    r.Draw(*back,
           Affine::Translate(-CARD_W / 2, -CARD_H / 2) * Affine::Scale(CARD_W / float(w), CARD_H / float(h)));
}

void DrawFrontCard(Raster& r, const Affine& map, float pixel) {
    DrawShadow(r, map);
    r.SetTransform(map);
    r.FillRoundRect(-CARD_W / 2, -CARD_H / 2, CARD_W, CARD_H, 6,
                    Paint::Linear({0, -CARD_H / 2}, art::FACE_TOP, {0, CARD_H / 2}, art::FACE_BOTTOM));
    r.StrokeRoundRect(-CARD_W / 2, -CARD_H / 2, CARD_W, CARD_H, 6, std::max(pixel, 1.f),
                      Paint::Solid(art::FACE_BORDER));
    art::DrawSuit(r, 3, {0, 2}, 36);
}

}  // namespace

engine::PicturePtr CardArt::AppIcon(int pxSize) {
    auto picture = art::NewPicture(pxSize, pxSize);
    Raster r(*picture);
    const float scale = float(picture->width) / BOX;
    const float pixel = 1 / scale;  // one pixel in drawing units
    const Affine box = Affine::Scale(scale);
    r.SetTransform(box);
    DrawTile(r, pixel);
    if (pxSize >= 32) {
        DrawBackCard(r, CardMap(box, 38, 52, -14), scale);
        DrawFrontCard(r, CardMap(box, 60, 50, 9), pixel);
    } else {
        DrawFrontCard(r, CardMap(box, 50, 50, 0) * Affine::Scale(1.2f), pixel);
    }
    return picture;
}
