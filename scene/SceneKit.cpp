/*
 * Builds scene objects in code: each builder adds a child under the given parent, places it by
 * anchor, position and size, then attaches and fills its component. Image and Text go through
 * Object, and Button combines all three, returning pointers to its parts so callers can change
 * them later. The parent is used unchecked, so it must not be null. FitParent instead works after
 * building, copying the parent's size on every update.
 */
#include "scene/SceneKit.h"

namespace kit {

engine::SceneObject* Object(engine::SceneObject* parent, const std::string& name, engine::Vec2 position,
                            engine::Vec2 size, engine::Vec2 anchor) {
    engine::SceneObject* o = parent->AddChild(name);
    o->SetAnchor(anchor);
    o->SetAnchoredPosition(position);
    o->SetSize(size);
    return o;
}

engine::Image* Image(engine::SceneObject* parent, const std::string& name, engine::Vec2 position, engine::Vec2 size,
                     engine::SpritePtr sprite, engine::Color color, engine::Vec2 anchor) {
    engine::Image* image = Object(parent, name, position, size, anchor)->AddComponent<engine::Image>();
    image->SetSprite(std::move(sprite));
    image->SetColor(color);
    return image;
}

engine::Text* Text(engine::SceneObject* parent, const std::string& name, const std::string& text, float fontSize,
                   engine::Vec2 position, engine::Vec2 size, engine::Color color, engine::Text::Align align, bool bold,
                   engine::Vec2 anchor) {
    engine::Text* t = Object(parent, name, position, size, anchor)->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetAlign(align);
    t->SetBold(bold);
    return t;
}

ButtonParts Button(engine::SceneObject* parent, const std::string& name, engine::Vec2 position, engine::Vec2 size,
                   engine::SpritePtr background, engine::SpritePtr icon, const std::string& label,
                   std::function<void()> onClick, engine::Vec2 anchor) {
    ButtonParts parts;
    engine::SceneObject* o = Object(parent, name, position, size, anchor);
    parts.background = o->AddComponent<engine::Image>();
    parts.background->SetSprite(std::move(background));
    // The argument has been moved from, so the image is asked for its sprite. Without one it turns
    // fully transparent.
    if (!parts.background->GetSprite()) parts.background->SetColor({0, 0, 0, 0});
    parts.button = o->AddComponent<engine::Button>();
    parts.button->onClick = std::move(onClick);
    bool hasLabel = !label.empty();
    // Taken before icon is moved away, since the label's layout still needs it.
    bool hasIcon = bool(icon);
    if (hasIcon) {
        float side = std::min(size.x, size.y) * (hasLabel ? 0.5f : 0.62f);
        parts.icon = Image(o, "Icon", {0, hasLabel ? size.y * 0.12f : 0}, {side, side}, std::move(icon));
        parts.icon->raycastTarget = false;
    }
    if (hasLabel) {
        float fontSize = hasIcon ? size.y * 0.2f : size.y * 0.36f;
        // On a 200 by 100 button with both parts, the icon spans -13 to 37 and the label -44 to
        // -16, so they don't overlap.
        parts.label = Text(o, "Label", label, fontSize, {0, hasIcon ? -size.y * 0.3f : 0}, {size.x, fontSize * 1.4f},
                           TEXT, engine::Text::Align::Center, !hasIcon);
    }
    return parts;
}

void FitParent::Update() {
    engine::SceneObject* parent = Object()->Parent();
    // An object without a parent keeps its size.
    if (parent) Object()->SetSize(parent->Size());
}

}  // namespace kit
