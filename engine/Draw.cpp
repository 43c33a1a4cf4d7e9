#include "engine/Draw.h"

#include <cmath>

#include "engine/Graphics.h"
#include "engine/SceneObject.h"

namespace engine {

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
    return {pixelWidth_ * 0.5f + world.x * scaleFactor_, pixelHeight_ * 0.5f - world.y * scaleFactor_};
}

void DrawList::Add(DrawQuad quad) {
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
            if (auto* g = dynamic_cast<const Graphic*>(c)) g->Draw(*this);
    for (std::size_t i = 0; i < root->ChildCount(); ++i) AddTree(root->Child(i));
}

bool RectContains(const SceneObject& object, Vec2 world) {
    Vec2 scale = object.WorldScale();
    if (scale.x == 0 || scale.y == 0) return false;
    Vec2 local = object.InverseTransformPoint(world);
    Vec2 size = object.Size(), pivot = object.Pivot();
    float left = -pivot.x * size.x, bottom = -pivot.y * size.y;
    return local.x >= left && local.x <= left + size.x && local.y >= bottom && local.y <= bottom + size.y;
}

WorldRect RectOf(const SceneObject& object) {
    Vec2 size = object.Size(), pivot = object.Pivot(), scale = object.WorldScale();
    Vec2 localCenter{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y};
    return {object.TransformPoint(localCenter), {size.x * scale.x, size.y * scale.y}, object.WorldRotation()};
}

}  // namespace engine
