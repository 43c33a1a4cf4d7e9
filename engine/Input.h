// Pointer input: mouse and touch become one pointer. Events are queued by the platform
// (or the driver) and dispatched at the start of a frame: a press goes to the topmost
// active object that takes input and the nearest handler on or above it; its release
// goes to the same handler.
#pragma once

#include <deque>
#include <functional>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class SceneObject;
class Component;

class Input {
public:
    enum class EventType { Down, Move, Up, Back, Touches };
    struct Event {
        EventType type;
        Vec2 position{};
        int touches = 0;
    };

    void Push(Event e) { queue_.push_back(e); }
    void PushDown(Vec2 p) { Push({EventType::Down, p}); }
    void PushMove(Vec2 p) { Push({EventType::Move, p}); }
    void PushUp(Vec2 p) { Push({EventType::Up, p}); }
    void PushBack() { Push({EventType::Back}); }
    // Fingers on the screen beyond the pointer (a second finger during a drag).
    void PushTouchCount(int touches) { Push({EventType::Touches, {}, touches}); }
    bool HasPending() const { return !queue_.empty(); }

    // State, as read by the game during a frame.
    Vec2 PointerPosition() const { return position_; }
    bool PointerDown() const { return down_; }
    int TouchCount() const { return extraTouches_ > 0 ? extraTouches_ : (down_ ? 1 : 0); }
    bool BackPressed() const { return backThisFrame_; }

    // The layer that draws knows what lies under a screen point.
    using HitTest = std::function<SceneObject*(Vec2 screen)>;
    void SetHitTest(HitTest hit) { hitTest_ = std::move(hit); }
    SceneObject* HitAt(Vec2 screen) const { return hitTest_ ? hitTest_(screen) : nullptr; }

private:
    friend class Scene;
    std::deque<Event> queue_;
    HitTest hitTest_;
    Vec2 position_{};
    bool down_ = false;
    int extraTouches_ = 0;
    bool backThisFrame_ = false;
    Ref<Component> pressed_;  // the handler that received the press
};

}  // namespace engine
