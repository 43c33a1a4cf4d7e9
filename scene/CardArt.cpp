// Card faces and the card back. Faces are laid out for a table where cards overlap: in a
// column only the top quarter of a card shows, so everything needed to tell the card
// (rank and suit) sits in that band, big; the rest of the face is decoration that helps
// the eye find the card when it is fully visible.
#include "scene/CardArt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "scene/ArtShapes.h"

using engine::Affine;
using engine::Color;
using engine::Paint;
using engine::Path;
using engine::Raster;
using engine::Vec2;

namespace {

constexpr float W = CardArt::CARD_WIDTH;
constexpr float H = CardArt::CARD_HEIGHT;
constexpr float CORNER = 0.07f * W;

// The index: rank top-left, its suit under it, a small suit top-right. All of the rank and
// the top-right suit lie above 50 units, the step between face-up cards in a column.
constexpr float RANK_TOP = 9;
constexpr float RANK_CAP = 37;
constexpr float INDEX_X = 28;
constexpr float INDEX_SUIT = 27;
constexpr float CORNER_SUIT = 24;

const char* RankText(int number) {
    static const char* names[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    return names[std::clamp(number, 0, 12)];
}

// Drawing units per pixel of the current transform: lines thinner than one pixel fade
// to grey mush, so hairlines are widened to a pixel on small cards.
float Pixel(const Raster& r) { return 1.f / std::max(1e-3f, r.Transform().MeanScale()); }

void DrawBlank(Raster& r) {
    Path body;
    body.AddRoundRect(0, 0, W, H, CORNER);
    r.Fill(body, Paint::Linear({0, 0}, art::FACE_TOP, {0, H}, art::FACE_BOTTOM));
    r.StrokeRoundRect(0, 0, W, H, CORNER, std::max(Pixel(r), 0.9f), Paint::Solid(art::FACE_BORDER));
}

void DrawIndex(Raster& r, int suit, int number) {
    art::TextPlacement rank;
    rank.capHeight = RANK_CAP;
    rank.maxWidth = 46;  // "10" is narrowed to keep clear of the top-right suit
    if (number == 9) rank.squeeze = 0.8f;
    float bottom = art::DrawTextCentred(r, RankText(number), INDEX_X, RANK_TOP, rank, art::SuitColor(suit));
    art::DrawSuit(r, suit, {INDEX_X, bottom + 7 + INDEX_SUIT / 2}, INDEX_SUIT);
    art::DrawSuit(r, suit, {W - 12 - CORNER_SUIT / 2, RANK_TOP + RANK_CAP / 2}, CORNER_SUIT);
}

// Number cards: the pips of the rank in the lower part of the face, three columns at most.
// The index above already reads at any size; the pips give the card its weight and let a
// player count at a glance on a tablet.
void DrawPips(Raster& r, int suit, int number) {
    // Column (left, middle, right) and row (0 top .. 4 bottom) of each pip.
    struct Pip {
        int column;
        float row;
    };
    static const std::vector<Pip> layouts[] = {
        {},
        {{1, 0}, {1, 4}},
        {{1, 0}, {1, 2}, {1, 4}},
        {{0, 0}, {2, 0}, {0, 4}, {2, 4}},
        {{0, 0}, {2, 0}, {1, 2}, {0, 4}, {2, 4}},
        {{0, 0}, {2, 0}, {0, 2}, {2, 2}, {0, 4}, {2, 4}},
        {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}, {0, 4}, {2, 4}},
        {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}, {1, 3}, {0, 4}, {2, 4}},
        {{0, 0}, {2, 0}, {0, 4.f / 3}, {2, 4.f / 3}, {1, 2}, {0, 8.f / 3}, {2, 8.f / 3}, {0, 4}, {2, 4}},
        {{0, 0}, {2, 0}, {1, 1}, {0, 4.f / 3}, {2, 4.f / 3}, {0, 8.f / 3}, {2, 8.f / 3}, {1, 3}, {0, 4}, {2, 4}},
    };
    const float top = 98, bottom = 176, dx = 31, pip = 21;
    for (const Pip& p : layouts[std::clamp(number, 1, 9)]) {
        Vec2 c{W / 2 + dx * float(p.column - 1), top + (bottom - top) * p.row / 4};
        art::DrawSuit(r, suit, c, pip);
    }
}

void DrawNumber(Raster& r, int suit, int number) {
    if (std::getenv("ART_PIPS")) {
        DrawPips(r, suit, number);
        return;
    }
    art::DrawSuit(r, suit, {W / 2, 136}, 78);
}

void DrawAce(Raster& r, int suit) {
    const Vec2 centre{W / 2, 130};
    const float size = 88;
    Color c = art::SuitColor(suit);
    // A faint halo and an echo of the outline give the single suit its ceremony.
    r.FillCircle(centre, 56, Paint::Radial(centre, 56, art::WithAlpha(c, 0.10f), art::WithAlpha(c, 0)));
    r.Stroke(art::SuitPathAt(suit, centre, size * 1.2f), std::max(Pixel(r), 1.4f),
             Paint::Solid(art::WithAlpha(c, 0.55f)));
    art::DrawSuit(r, suit, centre, size);
    // A soft sheen on the upper left, kept inside the suit.
    r.SetClip(art::SuitPathAt(suit, centre, size));
    r.FillEllipse({centre.x - size * 0.22f, centre.y - size * 0.22f}, size * 0.3f, size * 0.22f,
                  Paint::Radial({centre.x - size * 0.22f, centre.y - size * 0.22f}, Vec2{size * 0.3f, size * 0.22f},
                                Color{1, 1, 1, 0.22f}, Color{1, 1, 1, 0}));
    r.ClearClip();
    // Small gold lozenges at the four points of the compass.
    for (Vec2 d : {Vec2{0, -1}, Vec2{1, 0}, Vec2{0, 1}, Vec2{-1, 0}}) {
        Vec2 p = centre + d * (size * 0.66f);
        art::DrawSuit(r, 1, p, 7,
                      Paint::Linear(p - Vec2{0, 3.5f}, art::GOLD_LIGHT, p + Vec2{0, 3.5f}, art::GOLD_DARK));
    }
}

void DrawBackPattern(Raster& r) {
    const float m = 7;
    const float x0 = m, y0 = m, w = W - 2 * m, h = H - 2 * m;
    Path inner;
    inner.AddRoundRect(x0, y0, w, h, CORNER - m * 0.6f);
    r.SetClip(inner);
    Paint field = Paint::Radial({W / 2, H / 2}, Vec2{W * 0.75f, H * 0.7f}, Color::Hex(0x3565C8), Color::Hex(0x0D2460));
    field.stops = {{0, Color::Hex(0x3565C8)}, {0.55f, Color::Hex(0x1B3F97)}, {1, Color::Hex(0x0D2460)}};
    r.Fill(inner, field);
    // The lattice: two sets of diagonals, stroked as one path so crossings do not darken.
    Path lattice;
    const float step = 9.5f;
    for (float t = -H; t < W + H; t += step) {
        lattice.MoveTo({t, 0}).LineTo({t + H, H});
        lattice.MoveTo({t + H, 0}).LineTo({t, H});
    }
    r.Stroke(lattice, std::max(Pixel(r) * 0.8f, 0.8f), Paint::Solid(Color{0.62f, 0.76f, 1, 0.26f}), engine::LineCap::Butt);
    // A lozenge at every crossing.
    Path dots;
    for (float y = 0; y <= H + step; y += step) {
        for (float x = (int(y / step) % 2) * step / 2; x <= W + step; x += step) {
            dots.Append(art::SuitPath(1), Affine::Translate(x, y) * Affine::Scale(1.4f));
        }
    }
    r.Fill(dots, Paint::Solid(Color{0.7f, 0.82f, 1, 0.35f}));
    // Frame lines inside the field.
    r.StrokeRoundRect(x0 + 4, y0 + 4, w - 8, h - 8, 5, std::max(Pixel(r), 1.1f),
                      Paint::Solid(art::WithAlpha(art::GOLD_LIGHT, 0.75f)));
    r.ClearClip();

    // The emblem: a medallion with the four suits around a centre.
    const Vec2 c{W / 2, H / 2};
    r.FillCircle(c, 33, Paint::Radial(c, 33, Color{0, 0, 0, 0.35f}, Color{0, 0, 0, 0}));
    r.FillCircle(c, 29, Paint::Radial(c - Vec2{6, 8}, 36, Color::Hex(0x2A56B5), Color::Hex(0x0E255F)));
    Paint gold = Paint::Linear(c - Vec2{0, 29}, art::GOLD_LIGHT, c + Vec2{0, 29}, art::GOLD_DARK);
    Path ring;
    ring.AddCircle(c, 29).AddCircle(c, 26.6f);
    r.Fill(ring, gold, engine::FillRule::EvenOdd);
    Path thin;
    thin.AddCircle(c, 23.5f);
    r.Stroke(thin, std::max(Pixel(r), 0.8f), Paint::Solid(art::WithAlpha(art::GOLD_LIGHT, 0.7f)));
    const int order[] = {3, 2, 0, 1};  // spade up, heart right, club down, diamond left
    const Vec2 dirs[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (int i = 0; i < 4; ++i) {
        Vec2 p = c + dirs[i] * 12.5f;
        art::DrawSuit(r, order[i], p, 11.5f, Paint::Linear(p - Vec2{0, 6}, art::GOLD_LIGHT, p + Vec2{0, 6}, art::GOLD));
    }
    r.FillCircle(c, 2.2f, Paint::Solid(art::GOLD_LIGHT));
}

}  // namespace

engine::PicturePtr CardArt::Face(int suit, int number, int pxW, int pxH) {
    auto picture = art::NewPicture(pxW, pxH);
    Raster r(*picture);
    r.SetTransform(Affine::Scale(float(picture->width) / W, float(picture->height) / H));
    suit = std::clamp(suit, 0, 3);
    number = std::clamp(number, 0, 12);
    DrawBlank(r);
    DrawIndex(r, suit, number);
    if (number == 0) {
        DrawAce(r, suit);
    } else if (number >= 10) {
        art::DrawCourt(r, suit, number, 12, 90, W - 24, H - 90 - 11);
    } else {
        DrawNumber(r, suit, number);
    }
    return picture;
}

engine::PicturePtr CardArt::Back(int pxW, int pxH) {
    auto picture = art::NewPicture(pxW, pxH);
    Raster r(*picture);
    r.SetTransform(Affine::Scale(float(picture->width) / W, float(picture->height) / H));
    DrawBlank(r);
    DrawBackPattern(r);
    return picture;
}

engine::PicturePtr CardArt::SuitSymbol(int suit, int pxSize) {
    auto picture = art::NewPicture(pxSize, pxSize);
    Raster r(*picture);
    float s = float(picture->width);
    art::DrawSuit(r, std::clamp(suit, 0, 3), {s / 2, s / 2}, s * 0.92f);
    return picture;
}

Color CardArt::SuitColor(int suit) { return art::SuitColor(suit); }
