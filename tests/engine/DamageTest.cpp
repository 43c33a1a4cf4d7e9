// What Damage finds changed between two frames' lists, on small hand-made frames: the
// whole screen at first, nothing for the same frame again, both places of a moved quad,
// a quad raised above another, a fade, and a resampled quad held whole.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Damage.h"
#include "engine/Draw.h"

using namespace engine;

namespace {

constexpr int W = 200, H = 100;

int cardA, cardB;  // stand-ins for the components that drew the quads

DrawQuad Quad(const int* source, Vec2 center, Vec2 size, Color tint = {1, 1, 1, 1}) {
    DrawQuad q;
    q.center = center;
    q.size = size;
    q.tint = tint;
    q.source = source;
    return q;
}

DrawList Frame(std::vector<DrawQuad> quads) {
    DrawList list;
    list.SetView(1, W, H);
    for (DrawQuad& q : quads) list.Add(q);
    return list;
}

bool Covers(const std::vector<PixelRect>& rects, const PixelRect& area) {
    for (const PixelRect& r : rects)
        if (r.Contains(area)) return true;
    return false;
}

TEST(DamageTest, TheFirstFrameIsWholeAndTheSameFrameAgainIsNothing) {
    Damage damage;
    const DrawList frame = Frame({Quad(&cardA, {-50, 0}, {20, 20})});
    EXPECT_EQ(damage.Track(frame), (std::vector<PixelRect>{{0, 0, W, H}}));
    EXPECT_TRUE(damage.Track(frame).empty());
    damage.Invalidate();
    EXPECT_EQ(damage.Track(frame), (std::vector<PixelRect>{{0, 0, W, H}}));
    // A new screen size is a new screen.
    DrawList larger = frame;
    larger.SetView(1, W * 2, H);
    EXPECT_EQ(damage.Track(larger), (std::vector<PixelRect>{{0, 0, W * 2, H}}));
}

TEST(DamageTest, EachChangeRedrawsWhereItWasAndWhereItIs) {
    const DrawQuad a = Quad(&cardA, {-50, 0}, {20, 20}), b = Quad(&cardB, {50, 0}, {20, 20});
    const DrawList before = Frame({a, b});
    const DrawList& view = before;
    struct Case {
        const char* what;
        DrawList after;
        std::vector<PixelRect> covered;  // must be redrawn
        PixelRect untouched;             // must not be
        bool fadesOnly;
    };
    DrawQuad moved = a;
    moved.center = {-20, 10};
    DrawQuad dimmed = b;
    dimmed.tint = {1, 1, 1, 0.5f};
    const Case cases[] = {
        {"a moved quad", Frame({moved, b}), {view.Bounds(a), view.Bounds(moved)}, view.Bounds(b), false},
        {"a faded quad", Frame({a, dimmed}), {view.Bounds(b)}, view.Bounds(a), true},
        {"a quad gone", Frame({a}), {view.Bounds(b)}, view.Bounds(a), false},
        {"a quad come", Frame({a, b, moved}), {view.Bounds(moved)}, view.Bounds(b), false},
    };
    for (const Case& c : cases) {
        Damage damage;
        damage.Track(before);
        const std::vector<PixelRect> rects = damage.Track(c.after);
        for (const PixelRect& area : c.covered) EXPECT_TRUE(Covers(rects, area)) << c.what;
        for (const PixelRect& r : rects) EXPECT_FALSE(r.Intersects(c.untouched)) << c.what;
        EXPECT_EQ(damage.FadesOnly(), c.fadesOnly) << c.what;
    }
}

TEST(DamageTest, AQuadRaisedAboveAnotherRedrawsWhereTheyOverlap) {
    const DrawQuad lower = Quad(&cardA, {-10, 0}, {40, 40}), upper = Quad(&cardB, {10, 0}, {40, 40});
    Damage damage;
    const DrawList before = Frame({lower, upper});
    damage.Track(before);
    const std::vector<PixelRect> rects = damage.Track(Frame({upper, lower}));
    EXPECT_TRUE(Covers(rects, before.Bounds(lower).Intersected(before.Bounds(upper))));
    EXPECT_FALSE(damage.FadesOnly());
}

// A picture resampled as it is drawn changes where only part of it is drawn: a change that
// reaches into it redraws all of it. One copied at its own size is cut freely.
TEST(DamageTest, AQuadThatIsNotExactUnderAClipIsRedrawnWhole) {
    auto picture = std::make_shared<Picture>(40, 40);
    DrawQuad turned = Quad(&cardA, {0, 0}, {40, 40});
    turned.picture = picture;
    turned.rotation = 30;
    DrawQuad exact = turned;
    exact.rotation = 0;
    for (const DrawQuad& under : {turned, exact}) {
        const DrawQuad small = Quad(&cardB, {15, 0}, {6, 6});
        DrawQuad dimmed = small;
        dimmed.tint = {1, 0, 0, 1};
        Damage damage;
        const DrawList before = Frame({under, small});
        damage.Track(before);
        const std::vector<PixelRect> rects = damage.Track(Frame({under, dimmed}));
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0].Contains(before.Bounds(under)), under.rotation != 0);
        EXPECT_TRUE(rects[0].Contains(before.Bounds(small)));
    }
}

}  // namespace
