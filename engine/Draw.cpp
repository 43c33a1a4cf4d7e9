/*
 * Turns a tree of scene objects into quads in drawing order and works out which screen pixels each
 * quad may cover. AddTree lets each enabled graphic append to the list, and what goes through Add
 * is normalised or dropped there. Bounds and ToPixels read the scale and screen size held by the
 * list, so SetView has to run before them whenever the view changes. RectContains and RectOf use
 * no list and work from an object's transform alone.
 */
#include "engine/Draw.h"

#include <algorithm>
#include <cmath>

#include "engine/Graphics.h"
#include "engine/SceneObject.h"

namespace engine {

PixelRect PixelRect::United(const PixelRect& o) const {
    // An empty side is ignored, position included; otherwise a default rectangle at 0,0 would
    // stretch the union to the screen corner.
    if (Empty()) return o;
    if (o.Empty()) return *this;
    const int left = std::min(x, o.x), top = std::min(y, o.y);
    return {left, top, std::max(x + w, o.x + o.w) - left, std::max(y + h, o.y + o.h) - top};
}

PixelRect PixelRect::Intersected(const PixelRect& o) const {
    const int left = std::max(x, o.x), top = std::max(y, o.y);
    const int right = std::min(x + w, o.x + o.w), bottom = std::min(y + h, o.y + o.h);
    // Rectangles that only share an edge overlap in no pixel and give the default empty rectangle.
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

std::array<Vec2, 4> DrawQuad::Corners() const {
    Vec2 h = size * 0.5f;
    return {center + Rotated({-h.x, -h.y}, rotation), center + Rotated({h.x, -h.y}, rotation),
            center + Rotated({h.x, h.y}, rotation), center + Rotated({-h.x, h.y}, rotation)};
}

void DrawList::SetView(float scaleFactor, int pixelWidth, int pixelHeight) {
    scaleFactor_ = scaleFactor > 0 ? scaleFactor : 1;
    pixelWidth_ = pixelWidth;
    pixelHeight_ = pixelHeight;
}

Vec2 DrawList::ToPixels(Vec2 world) const {
    // World y grows upwards and pixel y downwards, hence the minus: on a 1080x1920 screen at scale
    // 2, (100, 50) lands on pixel (740, 860).
    return {pixelWidth_ * 0.5f + world.x * scaleFactor_, pixelHeight_ * 0.5f - world.y * scaleFactor_};
}

PixelRect DrawList::Bounds(const DrawQuad& q) const {
    float left, top, right, bottom;
    int margin = 1;
    if (std::fmod(q.rotation, 360.f) == 0) {
        const Vec2 c = ToPixels(q.center);
        const float hw = q.size.x * scaleFactor_ * 0.5f, hh = q.size.y * scaleFactor_ * 0.5f;
        left = c.x - hw, right = c.x + hw, top = c.y - hh, bottom = c.y + hh;
    } else {
        // A turned picture is resampled into a rectangle a pixel or so larger than its corners.
        margin = 3;
        const std::array<Vec2, 4> corners = q.Corners();
        const Vec2 first = ToPixels(corners[0]);
        left = right = first.x, top = bottom = first.y;
        for (const Vec2& corner : corners) {
            const Vec2 p = ToPixels(corner);
            left = std::min(left, p.x), right = std::max(right, p.x);
            top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        }
    }
    // Far off-screen quads (a card flying in) must not overflow an int.
    const float limit = 1 << 24;
    auto clampf = [limit](float v) { return std::clamp(v, -limit, limit); };
    // Rounding goes outwards before the margin is added: edges at 10.4 and 20.2 with margin 1 give
    // 9 to 22, a width of 13. A quad wholly off screen ends up empty after the cut to the screen.
    const int x0 = int(std::floor(clampf(left))) - margin, y0 = int(std::floor(clampf(top))) - margin;
    const int x1 = int(std::ceil(clampf(right))) + margin, y1 = int(std::ceil(clampf(bottom))) + margin;
    return PixelRect{x0, y0, x1 - x0, y1 - y0}.Intersected(Screen());
}

void DrawList::Add(DrawQuad quad) {
    // The flags come from the sign of the size alone and overwrite what the caller set: a width of
    // -80 becomes 80 with flipX true.
    if (quad.flipX = quad.size.x < 0; quad.flipX) quad.size.x = -quad.size.x;
    if (quad.flipY = quad.size.y < 0; quad.flipY) quad.size.y = -quad.size.y;
    // Nothing to see: skipping here saves the renderer a texture lookup per hidden card.
    if (quad.tint.a <= 0 || quad.size.x <= 0 || quad.size.y <= 0) return;
    quads_.push_back(std::move(quad));
}

void DrawList::AddRect(Vec2 center, Vec2 size, Color color, float rotation) {
    DrawQuad q;
    q.center = center;
    q.size = size;
    q.rotation = rotation;
    q.tint = color;
    Add(std::move(q));
}

void DrawList::AddTree(const SceneObject* root) {
    if (!root || !root->IsAlive() || !root->ActiveSelf()) return;
    for (Component* c : root->Components())
        if (c->Enabled())
            if (const Graphic* g = c->AsGraphic()) {
                // Marks where this graphic's quads begin, so that they can be stamped after Draw.
                // Parts restart at 0 for each graphic, and a quad dropped by Add uses up no
                // number.
                const std::size_t first = quads_.size();
                g->Draw(*this);
                for (std::size_t i = first; i < quads_.size(); ++i) {
                    quads_[i].source = g;
                    quads_[i].part = int(i - first);
                }
            }
    for (std::size_t i = 0; i < root->ChildCount(); ++i) AddTree(root->Child(i));
}

bool RectContains(const SceneObject& object, Vec2 world) {
    Vec2 scale = object.WorldScale();
    if (scale.x == 0 || scale.y == 0) return false;
    Vec2 local = object.InverseTransformPoint(world);
    Vec2 size = object.Size(), pivot = object.Pivot();
    // The local origin is the pivot, a fraction of the size: width 100 with pivot 0.5 spans -50 to
    // 50, both edges included.
    float left = -pivot.x * size.x, bottom = -pivot.y * size.y;
    return local.x >= left && local.x <= left + size.x && local.y >= bottom && local.y <= bottom + size.y;
}

WorldRect RectOf(const SceneObject& object) {
    Vec2 size = object.Size(), pivot = object.Pivot(), scale = object.WorldScale();
    Vec2 localCenter{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y};
    return {object.TransformPoint(localCenter), {size.x * scale.x, size.y * scale.y}, object.WorldRotation()};
}

}  // namespace engine
