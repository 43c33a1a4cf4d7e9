// The keyboard: shortcuts that press the buttons a player would press (Ctrl+Z or
// Backspace undo, Ctrl+N or F2 a new game, H a hint, A the offer to finish, F1 help), Space
// that taps the stock, the focus over the table's cards (arrows and Enter) and the focus
// over the buttons of the panel in front (Tab, the arrows, Enter). Escape stays the back
// key. Using the mouse or a finger hides both focuses.
#pragma once

#include "engine/Component.h"
#include "engine/Input.h"
#include "ui/ButtonFocus.h"

class Keyboard : public engine::Component {
public:
    ButtonFocus buttons;

    void Update() override;
    // Whether the table is what the player sees and can touch (no panel or pop-up over it).
    static bool TableInFront();

private:
    void Handle(const engine::KeyPress& key, bool tableInFront);
    bool pointerWasDown_ = false;
};
