// The keyboard's focus over the buttons a player could press now: those of the panel or
// pop-up in front, or the bars of the table when nothing covers it. Tab goes through them
// in reading order, the arrows to the nearest one that way, Enter presses the one in focus.
#pragma once

#include <string>
#include <vector>

#include "engine/Graphics.h"
#include "engine/Ref.h"

class ButtonFocus {
public:
    enum class Direction { Left, Right, Up, Down };
    // The ring drawn around the button in focus (set by the scene; hidden until used).
    engine::Image* ring = nullptr;
    static constexpr float RING_MARGIN = 10;

    bool Shown() const { return shown_ && focused_; }
    void Next(bool backwards);
    void Move(Direction direction);
    // Clicks the button in focus, as the back key clicks a button.
    void Press();
    void Hide();
    // Keeps the focus on a button that can still be pressed, and the ring on it.
    void Update();
    engine::Button* Focused() const { return focused_.Get(); }

    // The active, pressable buttons that a press at their middle would reach (nothing
    // covers them), in reading order.
    static std::vector<engine::Button*> Reachable();
    // The button of that name, if a player could press it now.
    static engine::Button* ReachableNamed(const std::string& name);

private:
    engine::Ref<engine::Button> focused_;
    bool shown_ = false;
};
