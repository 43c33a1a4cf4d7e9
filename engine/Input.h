// Pointer input: mouse and touch become one pointer. Events are queued by the platform
// (or the driver) and dispatched at the start of a frame: a press goes to the topmost
// active object that takes input and the nearest handler on or above it; its release
// goes to the same handler.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class SceneObject;
class Component;

// The keys the game answers to (Escape is the back key, read by BackPressed).
enum class Key { Enter, Space, Backspace, Tab, Left, Right, Up, Down, F1, F2, A, H, N, Z };

struct KeyPress {
    Key key;
    bool ctrl = false;
    bool shift = false;
    bool repeat = false;  // the key held down
};

class Input {
public:
    enum class EventType { Down, Move, Up, Back, Touches, Key };
    struct Event {
        EventType type;
        Vec2 position{};
        int touches = 0;
        KeyPress key{Key::Enter};
    };

    void Push(Event e) { queue_.push_back(e); }
    void PushDown(Vec2 p) { Push({EventType::Down, p}); }
    void PushMove(Vec2 p) { Push({EventType::Move, p}); }
    void PushUp(Vec2 p) { Push({EventType::Up, p}); }
    void PushBack() { Push({EventType::Back}); }
    // Fingers on the screen beyond the pointer (a second finger during a drag).
    void PushTouchCount(int touches) { Push({EventType::Touches, {}, touches}); }
    // A key goes to the frame it arrives in: each frame reads the keys pressed since the last.
    void PushKey(KeyPress k) { Push({EventType::Key, {}, 0, k}); }
    bool HasPending() const { return !queue_.empty(); }

    // State, as read by the game during a frame.
    Vec2 PointerPosition() const { return position_; }
    bool PointerDown() const { return down_; }
    int TouchCount() const { return extraTouches_ > 0 ? extraTouches_ : (down_ ? 1 : 0); }
    bool BackPressed() const { return backThisFrame_; }
    const std::vector<KeyPress>& KeysPressed() const { return keysThisFrame_; }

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
    std::vector<KeyPress> keysThisFrame_;
    Ref<Component> pressed_;  // the handler that received the press
};

}  // namespace engine
