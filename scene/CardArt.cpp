// Card faces and the card back. Faces are laid out for a table where cards overlap: in a
// column only the top quarter of a card shows, so everything needed to tell the card
// (rank and suit) sits in that band, big; the rest of the face is decoration that helps
// the eye find the card when it is fully visible.
#include "scene/CardArt.h"

#include <algorithm>
#include <cmath>
#include <string>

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
    // The J's hook hangs below the line and would hide under the next card of a column,
    // leaving an I: the J is made a little smaller to sit whole above the line.
    if (number == 10) rank.maxHeight = 50 - RANK_TOP;
    if (number == 9) rank.squeeze = 0.8f;
    float bottom = art::DrawTextCentred(r, RankText(number), INDEX_X, RANK_TOP, rank, art::SuitColor(suit));
    art::DrawSuit(r, suit, {INDEX_X, bottom + 6 + INDEX_SUIT / 2}, INDEX_SUIT);
    art::DrawSuit(r, suit, {W - 12 - CORNER_SUIT / 2, RANK_TOP + RANK_CAP / 2}, CORNER_SUIT);
}

// Number cards: one big suit. The rank is read from the index, which reads at any size;
// ten pips at phone size would be specks, while one large suit tells the colour and suit
// from across the table and gives the card its weight.
void DrawNumber(Raster& r, int suit) { art::DrawSuit(r, suit, {W / 2, 136}, 78); }

void DrawAce(Raster& r, int suit) {
    const Vec2 centre{W / 2, 130};
    const float size = 88;
    Color c = art::SuitColor(suit);
    // A warm halo and an engraved echo of the outline give the single suit its ceremony.
    r.FillCircle(centre, 58,
                 Paint::Radial(centre, 58, art::WithAlpha(art::GOLD_LIGHT, 0.22f),
                               art::WithAlpha(art::GOLD_LIGHT, 0)));
    const Path shape = art::SuitPathAt(suit, centre, size);
    art::StrokeOffset(r, shape, 4.5f, std::max(Pixel(r), 1.3f), art::WithAlpha(c, 0.7f));
    art::StrokeOffset(r, shape, 8, std::max(Pixel(r), 0.7f), art::WithAlpha(art::GOLD, 0.8f));
    art::DrawSuit(r, suit, centre, size);
    // A soft sheen on the upper left, kept inside the suit.
    r.SetClip(shape);
    r.FillEllipse({centre.x - size * 0.22f, centre.y - size * 0.22f}, size * 0.3f, size * 0.22f,
                  Paint::Radial({centre.x - size * 0.22f, centre.y - size * 0.22f},
                                Vec2{size * 0.3f, size * 0.22f}, Color{1, 1, 1, 0.22f}, Color{1, 1, 1, 0}));
    r.ClearClip();
    // Small gold lozenges at the four points of the compass.
    for (Vec2 d : {Vec2{0, -1}, Vec2{1, 0}, Vec2{0, 1}, Vec2{-1, 0}}) {
        Vec2 p = centre + d * (size * 0.64f);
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
    Paint field =
        Paint::Radial({W / 2, H / 2}, Vec2{W * 0.75f, H * 0.7f}, Color::Hex(0x3565C8), Color::Hex(0x0D2460));
    field.stops = {{0, Color::Hex(0x3565C8)}, {0.55f, Color::Hex(0x1B3F97)}, {1, Color::Hex(0x0D2460)}};
    r.Fill(inner, field);
    // The lattice: two sets of diagonals, stroked as one path so crossings do not darken;
    // each line is cut to the field, so no time goes into lines nobody sees.
    Path lattice;
    const float step = 9.5f;
    for (float t = -H; t < W + H; t += step) {
        float ya = std::max(y0, x0 - t), yb = std::min(y0 + h, x0 + w - t);  // x = t + y
        if (yb > ya) lattice.MoveTo({t + ya, ya}).LineTo({t + yb, yb});
        float yc = std::max(y0, t - x0 - w), yd = std::min(y0 + h, t - x0);  // x = t - y
        if (yd > yc) lattice.MoveTo({t - yc, yc}).LineTo({t - yd, yd});
    }
    r.Stroke(lattice, std::max(Pixel(r) * 0.8f, 0.8f), Paint::Solid(Color{0.62f, 0.76f, 1, 0.26f}),
             engine::LineCap::Butt);
    // A lozenge at every crossing, each its own small shape: one path of hundreds of
    // pieces would cut every pixel row into as many bands.
    const Path lozenge = art::SuitPath(1).Transformed(Affine::Scale(1.4f));
    const Paint dot = Paint::Solid(Color{0.7f, 0.82f, 1, 0.35f});
    for (float y = 0; y <= H + step; y += step) {
        for (float x = (int(y / step) % 2) * step / 2; x <= W + step; x += step) {
            r.Fill(lozenge.Transformed(Affine::Translate(x, y)), dot);
        }
    }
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
        art::DrawSuit(r, order[i], p, 11.5f,
                      Paint::Linear(p - Vec2{0, 6}, art::GOLD_LIGHT, p + Vec2{0, 6}, art::GOLD));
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
        art::DrawCourt(r, suit, number, 12, 93, W - 24, H - 93 - 11);
    } else {
        DrawNumber(r, suit);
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
