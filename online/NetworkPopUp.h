// The downloading pop-up: a message over everything that holds the player back while files
// arrive, and closes itself once its condition holds, then runs what was waiting for it.
// One at a time: a second copy is removed by the singleton rule.
#pragma once

#include <functional>
#include <string>

#include "engine/Graphics.h"
#include "engine/Routine.h"
#include "fx/Singleton.h"

class NetworkPopUp : public engine::Component, public fx::Singleton<NetworkPopUp> {
public:
    // May the pop-up close? Asked once per frame, the first time at once.
    using ClosingConditional = std::function<bool()>;
    using EventAfterClosing = std::function<void()>;

    engine::Text* messageText = nullptr;
    // The message as it was given (the text widget may show it wrapped to the card).
    std::string message;

    void Awake() override { RegisterSingleton(); }

    // Copies Prefabs::networkPopUpPrefab as the last child of the interface's object (the
    // canvas), shows the text and starts waiting for the condition. Returns none when the
    // scene has no template or a pop-up is already up (which then goes on alone).
    static NetworkPopUp* CreatePopUpDownloading(const std::string& text,
                                                ClosingConditional closingConditional,
                                                EventAfterClosing eventAfterClosing);
    // Runs the callback, then removes the pop-up.
    void ClosePopUpDownloading(const EventAfterClosing& eventAfterClosing);

private:
    engine::Routine WaitToClose(ClosingConditional closingConditional, EventAfterClosing eventAfterClosing);
    bool closing_ = false;
};
