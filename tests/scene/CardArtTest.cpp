/*
 * Checks the drawn pictures by counting and comparing their pixels, with no stored images to
 * match. The helpers split a packed pixel into channels, sort ink into red and dark, and cut out a
 * rectangle. Where pictures must differ, whole pixel vectors go into a set: equal ones collapse,
 * so its size is the number of distinct pictures. Each test draws what it needs, so the tests
 * share only constants and helpers.
 */
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/CardArt.h"

using engine::Color;
using engine::Picture;
using engine::PicturePtr;

namespace {

// Alpha sits in the top byte, then blue, green and red down to the lowest, so 0xFF0000FF is opaque
// red.
int A(std::uint32_t px) { return int(px >> 24); }
int R(std::uint32_t px) { return int(px & 0xFF); }
int G(std::uint32_t px) { return int((px >> 8) & 0xFF); }
int B(std::uint32_t px) { return int((px >> 16) & 0xFF); }

// Only fully opaque pixels count. Red ink needs R above 150 and dark ink R below 80, so no pixel
// is both, and the blended shades between ink and paper can count as neither.
bool IsRedInk(std::uint32_t px) { return A(px) == 255 && R(px) > 150 && G(px) < 90 && B(px) < 100; }
bool IsDarkInk(std::uint32_t px) { return A(px) == 255 && R(px) < 80 && G(px) < 80 && B(px) < 90; }

// The pixels of a rectangle of the picture, row by row.
std::vector<std::uint32_t> Region(const Picture& p, int x0, int y0, int x1, int y1) {
    // x1 and y1 are exclusive, so the result holds (x1 - x0) * (y1 - y0) pixels. Callers must keep
    // the rectangle inside the picture.
    std::vector<std::uint32_t> out;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) out.push_back(p.At(x, y));
    return out;
}

struct CardSize {
    int w, h;
};
const CardSize CARD_SIZES[] = {{140, 196}, {70, 98}};

}  // namespace

TEST(CardArtPictures, HaveTheRequestedSize) {
    const int w = 140, h = 196;
    // The margin is a fraction of the width, rounded up to whole pixels and added on both sides.
    // The height gets the same number of pixels, hence shadow - w + h in the table below.
    const int shadow = w + 2 * int(std::ceil(CardArt::SHADOW_MARGIN * w));
    const int glow = w + 2 * int(std::ceil(CardArt::GLOW_MARGIN * w));
    struct Case {
        std::string name;
        std::function<PicturePtr()> make;
        int w, h;
    };
    const std::vector<Case> cases = {
        {"face", [&] { return CardArt::Face(2, 11, w, h); }, w, h},
        {"small face", [] { return CardArt::Face(0, 4, 71, 99); }, 71, 99},
        {"back", [&] { return CardArt::Back(w, h); }, w, h},
        {"shadow", [&] { return CardArt::Shadow(w, h); }, shadow, shadow - w + h},
        {"hint", [&] { return CardArt::HintShadow(w, h); }, glow, glow - w + h},
        {"glow red", [&] { return CardArt::GlowRed(w, h); }, glow, glow - w + h},
        {"glow black", [&] { return CardArt::GlowBlack(w, h); }, glow, glow - w + h},
        {"background portrait", [] { return CardArt::Background(108, 192); }, 108, 192},
        {"background landscape", [] { return CardArt::Background(192, 108); }, 192, 108},
        {"empty stock", [&] { return CardArt::EmptySlot(w, h, CardArt::SlotKind::StockBlocked); }, w, h},
        {"icon", [] { return CardArt::Icon(CardArt::IconKind::Settings, 48); }, 48, 48},
        {"suit", [] { return CardArt::SuitSymbol(1, 33); }, 33, 33},
        {"button", [] { return CardArt::ButtonBackground(240, 80, Color::Hex(0x2E9E4F)); }, 240, 80},
        {"panel", [] { return CardArt::PanelBackground(300, 200); }, 300, 200},
        {"spark", [] { return CardArt::Spark(32); }, 32, 32},
        {"star", [] { return CardArt::Star(40); }, 40, 40},
    };
    for (const Case& c : cases) {
        PicturePtr p = c.make();
        // Has to be an ASSERT, because the next checks dereference the picture.
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(p->width, c.w) << c.name;
        EXPECT_EQ(p->height, c.h) << c.name;
        EXPECT_EQ(p->pixels.size(), std::size_t(c.w) * c.h) << c.name;
    }
}

// The corner index (rank and suit, top left) is what a player reads: it must carry the
// suit's colour, and only that colour, at phone size and at half of it.
TEST(CardArtFaces, CornerIndexCarriesTheSuitColour) {
    for (CardSize size : CARD_SIZES) {
        for (int suit = 0; suit < 4; ++suit) {
            // Suits 1 and 2 are the red ones, 0 and 3 the black ones.
            const bool red = suit == 1 || suit == 2;
            for (int n = 0; n < 13; ++n) {
                PicturePtr face = CardArt::Face(suit, n, size.w, size.h);
                auto corner = Region(*face, 0, 0, size.w * 42 / 100, size.h * 45 / 100);
                int reds = 0, darks = 0;
                for (std::uint32_t px : corner) reds += IsRedInk(px), darks += IsDarkInk(px);
                // One pixel in 25, so the demand scales with the card: the 140 wide face has a 58
                // x 88 corner and needs more than 204 inked pixels, the 70 wide one has 29 x 44
                // and needs more than 51.
                const int enough = int(corner.size()) / 25;
                SCOPED_TRACE("suit " + std::to_string(suit) + " number " + std::to_string(n) + " width " +
                             std::to_string(size.w));
                if (red) {
                    EXPECT_GT(reds, enough);
                    // A single pixel of the other ink fails, so any artwork that reaches into this
                    // region has to keep to the suit's colour too.
                    EXPECT_EQ(darks, 0);
                } else {
                    EXPECT_GT(darks, enough);
                    EXPECT_EQ(reds, 0);
                }
            }
        }
    }
}

// In a column only the top of a face shows (50 of 194 units): that strip alone must tell
// every card from every other.
TEST(CardArtFaces, EveryCardDiffersEvenInTheVisibleStrip) {
    for (CardSize size : CARD_SIZES) {
        std::set<std::vector<std::uint32_t>> faces, strips;
        for (int suit = 0; suit < 4; ++suit) {
            for (int n = 0; n < 13; ++n) {
                PicturePtr face = CardArt::Face(suit, n, size.w, size.h);
                faces.insert(face->pixels);
                // Integer division gives 50 rows of the 196 pixel face and 25 rows of the 98 pixel
                // one.
                strips.insert(Region(*face, 0, 0, size.w, size.h * 50 / 194));
            }
        }
        EXPECT_EQ(faces.size(), 52u) << size.w;
        EXPECT_EQ(strips.size(), 52u) << size.w;
    }
}

TEST(CardArtFaces, CardsHaveRoundedTransparentCornersAndSolidMiddles) {
    const int w = 140, h = 196;
    std::vector<std::pair<std::string, PicturePtr>> cards = {
        {"ace", CardArt::Face(3, 0, w, h)},
        {"seven", CardArt::Face(1, 6, w, h)},
        {"king", CardArt::Face(2, 12, w, h)},
        {"back", CardArt::Back(w, h)},
    };
    for (auto& [name, p] : cards) {
        // The point 1,1 makes sure that a real curve is cut away, not just the outermost pixel.
        for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {1, 1}})
            EXPECT_EQ(A(p->At(x, y)), 0) << name << " " << x << "," << y;
        // Opaque edge midpoints show that the card reaches the border of its picture with no
        // margin around it.
        EXPECT_EQ(A(p->At(w / 2, 0)), 255) << name;
        EXPECT_EQ(A(p->At(0, h / 2)), 255) << name;
        EXPECT_EQ(A(p->At(w / 2, h / 2)), 255) << name;
    }
    // The faint empty-pile outlines are rounded the same way.
    for (int k = 0; k < 4; ++k) {
        PicturePtr slot = CardArt::EmptySlot(w, h, CardArt::SlotKind(k));
        EXPECT_EQ(A(slot->At(0, 0)), 0) << k;
        // The outline must be visible at the top edge, while the middle must stay at least partly
        // see-through.
        EXPECT_GT(A(slot->At(w / 2, 0)), 0) << k;
        EXPECT_LT(A(slot->At(w / 2, h / 2)), 255) << k;
    }
}

TEST(CardArtTable, EmptyPilesAreTellApart) {
    const int w = 140, h = 196;
    std::set<std::vector<std::uint32_t>> kinds;
    for (int k = 0; k < 4; ++k) kinds.insert(CardArt::EmptySlot(w, h, CardArt::SlotKind(k))->pixels);
    EXPECT_EQ(kinds.size(), 4u);
}

// Shadows and glows are blurred out well inside their pictures (no hard cut where the
// picture ends); the glow leaves the card's middle clear, since the hint lies over it.
TEST(CardArtTable, ShadowsAndGlowsFadeOutInsideTheirPictures) {
    const int w = 140, h = 196;
    // The order matters: the code after the loop picks these by index, 0 for the shadow, 2 for the
    // red glow and 3 for the black suits' one.
    std::vector<std::pair<std::string, PicturePtr>> soft = {
        {"shadow", CardArt::Shadow(w, h)},
        {"hint", CardArt::HintShadow(w, h)},
        {"red", CardArt::GlowRed(w, h)},
        {"black", CardArt::GlowBlack(w, h)},
    };
    for (auto& [name, p] : soft) {
        // Collects the highest alpha found on the four borders; up to 2 of 255 is accepted as
        // faded out.
        int edge = 0;
        for (int x = 0; x < p->width; ++x)
            edge = std::max({edge, A(p->At(x, 0)), A(p->At(x, p->height - 1))});
        for (int y = 0; y < p->height; ++y)
            edge = std::max({edge, A(p->At(0, y)), A(p->At(p->width - 1, y))});
        EXPECT_LE(edge, 2) << name;
    }
    PicturePtr shadow = soft[0].second;
    // Unlike the glows, the shadow is filled in under the middle of the card, and nearly black
    // there.
    EXPECT_GT(A(shadow->At(shadow->width / 2, shadow->height / 2)), 100);
    EXPECT_LT(R(shadow->At(shadow->width / 2, shadow->height / 2)), 20);
    for (std::size_t i = 1; i < soft.size(); ++i) {
        PicturePtr glow = soft[i].second;
        EXPECT_EQ(A(glow->At(glow->width / 2, glow->height / 2)), 0) << soft[i].first;
        // Bright along the card's edge.
        int m = (glow->width - w) / 2;
        // m is the margin around the card, so row m - 1 is the last one above its top edge.
        EXPECT_GT(A(glow->At(glow->width / 2, m - 1)), 150) << soft[i].first;
    }
    // The red suits' glow is red, the black suits' gold.
    const int m = (soft[2].second->width - w) / 2;
    // The margin measured on the red glow serves for the gold one as well, since both pictures
    // have the same size.
    std::uint32_t red = soft[2].second->At(soft[2].second->width / 2, m - 1);
    std::uint32_t gold = soft[3].second->At(soft[3].second->width / 2, m - 1);
    EXPECT_GT(R(red), 2 * G(red));
    EXPECT_GT(R(gold), B(gold) + 60);
    EXPECT_GT(G(gold), B(gold) + 40);
}

TEST(CardArtTable, FeltIsOpaqueGreenDarkerAtTheCornersAndTextured) {
    for (auto [w, h] : {std::pair{216, 384}, {384, 216}}) {
        PicturePtr felt = CardArt::Background(w, h);
        // Counts pixels that differ from their left neighbour. A flat fill would score 0, while
        // the 216 x 384 felt needs more than 27648.
        int varied = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::uint32_t px = felt->At(x, y);
                // Stops at the first see-through pixel instead of reporting up to 82944 of them.
                ASSERT_EQ(A(px), 255);
                EXPECT_GT(G(px), R(px));
                EXPECT_GT(G(px), B(px));
                if (x > 0) varied += px != felt->At(x - 1, y);
            }
        }
        EXPECT_GT(varied, w * h / 3) << "no texture";
        // Green stands in for brightness, being the strongest channel of the felt.
        auto light = [&](int x, int y) { return G(felt->At(x, y)); };
        EXPECT_GT(light(w / 2, h / 2), light(0, 0) + 30);
        EXPECT_GT(light(w / 2, h / 2), light(w - 1, h - 1) + 30);
    }
}

// Icons are tinted by their buttons: white ink on transparency, every one its own shape.
// The coin is the one icon in colour.
TEST(CardArtIcons, AreWhiteShapesExceptTheGoldCoin) {
    const int size = 64;
    std::set<std::vector<std::uint32_t>> shapes;
    for (int i = 0; i < CardArt::ICON_COUNT; ++i) {
        // The cast relies on the icon kinds being numbered from 0 without gaps.
        auto kind = CardArt::IconKind(i);
        PicturePtr icon = CardArt::Icon(kind, size);
        shapes.insert(icon->pixels);
        int ink = 0, coloured = 0;
        for (std::uint32_t px : icon->pixels) {
            // Clear pixels show no colour, so theirs is ignored. Half-transparent edge pixels do
            // count and must still be pure white, which means colour is stored without being
            // multiplied by alpha.
            if (A(px) == 0) continue;
            ++ink;
            coloured += !(R(px) == 255 && G(px) == 255 && B(px) == 255);
        }
        SCOPED_TRACE("icon " + std::to_string(i));
        // At size 64 the ink must lie between 409 and 3686 of the 4096 pixels, which rules out
        // both a nearly blank picture and a nearly solid block.
        EXPECT_GT(ink, size * size / 10);
        EXPECT_LT(ink, size * size * 9 / 10);
        if (kind == CardArt::IconKind::Coin) {
            EXPECT_GT(coloured, ink / 2);
            // This samples the point 44,48. The offsets are in pixels, so they need another look
            // if size changes.
            std::uint32_t middle = icon->At(size / 2 + 12, size / 2 + 16);
            EXPECT_GT(R(middle), B(middle) + 60);  // gold: warm, not grey
        } else {
            EXPECT_EQ(coloured, 0);
        }
    }
    EXPECT_EQ(shapes.size(), std::size_t(CardArt::ICON_COUNT));
}
