// Binds an object's press and release to callbacks (the card template binds them to the
// card's own handlers).
#pragma once

#include <functional>

#include "engine/Component.h"

namespace engine {

class PointerEvents : public Component, public PointerHandler {
public:
    std::function<void(const PointerEvent&)> onDown;
    std::function<void(const PointerEvent&)> onUp;
    void OnPointerDown(const PointerEvent& e) override {
        if (onDown) onDown(e);
    }
    void OnPointerUp(const PointerEvent& e) override {
        if (onUp) onUp(e);
    }
};

}  // namespace engine
