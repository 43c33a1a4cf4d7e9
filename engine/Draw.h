// What one frame draws: a flat list of quads in table units, in drawing order, with the
// view (scale factor and screen size) that maps them to pixels. The graphics components
// fill it; the renderer turns it into SDL calls. Keeping the list free of SDL lets the
// scene be drawn into a window, into an offscreen surface for a screenshot, or into
// nothing at all for a test that only wants to know what would be drawn.
#pragma once

#include <array>
#include <vector>

#include "engine/Math.h"
#include "engine/Picture.h"

namespace engine {

class SceneObject;

// A rectangle of whole screen pixels, from the top-left corner.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    long long Area() const { return Empty() ? 0 : (long long)w * h; }
    bool Intersects(const PixelRect& o) const {
        return !Empty() && !o.Empty() && x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    bool Contains(const PixelRect& o) const {
        return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h;
    }
    PixelRect United(const PixelRect& o) const;
    PixelRect Intersected(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

// One rectangle: a picture (stretched, or nine-sliced) or, without a picture, a solid
// colour. Rotation turns it about its centre.
struct DrawQuad {
    Vec2 center;         // table units
    Vec2 size;           // table units, scale already applied; never negative
    float rotation = 0;  // degrees, counter-clockwise
    bool flipX = false;  // a negative scale mirrors the picture
    bool flipY = false;
    Color tint{1, 1, 1, 1};
    PicturePtr picture;  // null: a solid rectangle of the tint
    // Nine-slice border in picture pixels (left, bottom, right, top) and what one of those
    // pixels measures in table units; zero border = stretched whole.
    std::array<float, 4> border{0, 0, 0, 0};
    float borderUnit = 1;
    // Text is drawn at its exact pixel size; snapping it to whole pixels keeps it crisp.
    bool pixelSnap = false;
    // Which component drew the quad, and which of its quads it is (a particle system draws
    // many): how a quad of this frame is told from the last frame's. Set by AddTree.
    const void* source = nullptr;
    int part = 0;

    bool NineSliced() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
    // Corners in table units: lower-left, lower-right, upper-right, upper-left.
    std::array<Vec2, 4> Corners() const;
};

class DrawList {
public:
    // The view the list is drawn with (the canvas's): pixel = (W/2 + x*sf, H/2 - y*sf).
    void SetView(float scaleFactor, int pixelWidth, int pixelHeight);
    float ScaleFactor() const { return scaleFactor_; }
    int PixelWidth() const { return pixelWidth_; }
    int PixelHeight() const { return pixelHeight_; }
    Vec2 ToPixels(Vec2 world) const;
    PixelRect Screen() const { return {0, 0, pixelWidth_, pixelHeight_}; }
    // The pixels the quad may touch when drawn, a little generous: rounding, filtering and
    // turning never reach past them.
    PixelRect Bounds(const DrawQuad& q) const;

    void Clear() { quads_.clear(); }
    void Add(DrawQuad quad);
    void AddRect(Vec2 center, Vec2 size, Color color, float rotation = 0);
    const std::vector<DrawQuad>& Quads() const { return quads_; }
    std::size_t Size() const { return quads_.size(); }

    // Depth first from root in sibling order: every live, active object's enabled
    // graphics draw themselves. Inactive objects hide their whole subtree.
    void AddTree(const SceneObject* root);

private:
    std::vector<DrawQuad> quads_;
    float scaleFactor_ = 1;
    int pixelWidth_ = 1080, pixelHeight_ = 1920;
};

// The rectangle of an object in table units: the centre, the scaled size and the turn of
// what images fill.
struct WorldRect {
    Vec2 center;
    Vec2 size;  // may be negative when scaled negatively
    float rotation = 0;
};
WorldRect RectOf(const SceneObject& object);
// Whether a point in table units lies on the object's rectangle (its own frame: pivot,
// size, scale and rotation of it and its parents). A rectangle scaled to nothing holds
// no point.
bool RectContains(const SceneObject& object, Vec2 world);

}  // namespace engine
