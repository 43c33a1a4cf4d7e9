// Small builders for the scene: images, texts, buttons and panels with the game's look.
#pragma once

#include <functional>
#include <string>

#include "engine/Graphics.h"
#include "engine/SceneObject.h"

namespace kit {

// The game's palette.
constexpr engine::Color TEXT{0.97f, 0.96f, 0.92f, 1};
constexpr engine::Color TEXT_DIM{0.80f, 0.86f, 0.80f, 1};
constexpr engine::Color GOLD{1.0f, 0.82f, 0.35f, 1};
constexpr engine::Color BUTTON{0.16f, 0.36f, 0.27f, 1};
constexpr engine::Color BUTTON_ACCENT{0.85f, 0.55f, 0.18f, 1};

engine::SceneObject* Object(engine::SceneObject* parent, const std::string& name, engine::Vec2 position,
                            engine::Vec2 size, engine::Vec2 anchor = {0.5f, 0.5f});
engine::Image* Image(engine::SceneObject* parent, const std::string& name, engine::Vec2 position, engine::Vec2 size,
                     engine::SpritePtr sprite, engine::Color color = {1, 1, 1, 1}, engine::Vec2 anchor = {0.5f, 0.5f});
engine::Text* Text(engine::SceneObject* parent, const std::string& name, const std::string& text, float fontSize,
                   engine::Vec2 position, engine::Vec2 size, engine::Color color = TEXT,
                   engine::Text::Align align = engine::Text::Align::Center, bool bold = false,
                   engine::Vec2 anchor = {0.5f, 0.5f});
// A button: a rounded background, an optional icon above an optional label.
struct ButtonParts {
    engine::Button* button = nullptr;
    engine::Image* background = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* label = nullptr;
};
ButtonParts Button(engine::SceneObject* parent, const std::string& name, engine::Vec2 position, engine::Vec2 size,
                   engine::SpritePtr background, engine::SpritePtr icon, const std::string& label,
                   std::function<void()> onClick, engine::Vec2 anchor = {0.5f, 0.5f});

// Keeps an object's size equal to its parent's (a full-screen background or blocker).
class FitParent : public engine::Component {
public:
    void Update() override;
    void Start() override { Update(); }
};

}  // namespace kit
