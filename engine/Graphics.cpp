// Setters of the drawing components; drawing and input live in Draw.cpp and Widgets.cpp.
#include "engine/Graphics.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace engine {

namespace {
void Dirty(const Component* c) {
    if (Scene* s = c->GetScene()) s->MarkDirty();
}
}  // namespace

void Graphic::SetColor(Color c) {
    if (color_ == c) return;
    color_ = c;
    Dirty(this);
}

void Image::SetSprite(SpritePtr sprite) {
    if (sprite_ == sprite) return;
    sprite_ = std::move(sprite);
    Dirty(this);
}

void Text::SetText(std::string text) {
    if (text_ == text) return;
    text_ = std::move(text);
    Dirty(this);
}

void Text::SetFontSize(float size) {
    fontSize_ = size;
    Dirty(this);
}

void Text::SetBold(bool bold) {
    bold_ = bold;
    Dirty(this);
}

void Text::SetAlign(Align align) {
    align_ = align;
    Dirty(this);
}

}  // namespace engine
