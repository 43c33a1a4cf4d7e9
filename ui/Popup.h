// The generic pop-up: a message with one or two buttons over everything, copied from the
// template in Prefabs. Each button runs its callback, if any, and closes the pop-up; a
// pop-up with a lifetime presses its own left button when the time is up.
#pragma once

#include <functional>
#include <string>

#include "engine/Graphics.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "fx/Prefabs.h"

class Popup : public engine::Component {
public:
    using popupButtonDelegate = std::function<void()>;

    // The copy's root (a full-screen blocker) and its card "PopupBackground".
    engine::SceneObject* background = nullptr;
    engine::SceneObject* panel = nullptr;
    engine::Text* textMain = nullptr;
    engine::Text* textLeft = nullptr;
    engine::Text* textRight = nullptr;
    engine::Button* buttonLeft = nullptr;
    engine::Button* buttonRight = nullptr;

    // The template the pop-ups are copied from (Prefabs::popupPrefab).
    static Prefabs::Template Template();

    // Copies the template as the last child of the interface's object. An empty rightText
    // makes a one-button pop-up with its button in the middle; a lifetime other than 0
    // closes it after that many seconds as its left button would. Returns nullptr when the
    // scene has no interface or no template.
    static Popup* CreatePopup(const std::string& mainText, const std::string& leftText,
                              popupButtonDelegate leftEvent, const std::string& rightText,
                              popupButtonDelegate rightEvent, float lifetime);
    // The lifetime: the frame time is taken off every frame, the first time at once.
    engine::Routine DestroyPopup(float lifetime);

    // What a press of either button does: its callback, then the pop-up closes.
    void PressLeft();
    void PressRight();
    bool Closed() const { return closed_; }

private:
    void Close();
    popupButtonDelegate leftEvent_;
    popupButtonDelegate rightEvent_;
    bool closed_ = false;
};
