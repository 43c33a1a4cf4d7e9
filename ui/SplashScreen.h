// The splash screen that opens the application: the picture and the logo fade in from
// black, stay, and fade out again while the table gets ready behind them; then the
// interrupted game is resumed and the splash goes, uncovering the table.
#pragma once

#include "engine/Graphics.h"
#include "fx/Singleton.h"

class SplashScreen : public engine::Component, public fx::Singleton<SplashScreen> {
public:
    static constexpr float FADE_TIME = 1;
    static constexpr float HOLD_TIME = 2;

    engine::Image* image = nullptr;  // the splash picture (the component's own image)
    engine::Image* Logo = nullptr;   // drawn over the picture, faded with it

    void Awake() override;
    void Start() override;

    // The internet date and the player's id, asked for in the background while the
    // game is usable; they run on the network object, which starting a game leaves alone.
    static void StartOnlineServices();
    // The step after the fade: the saved game comes back, or the table is cleared; then
    // the splash goes.
    void ResumeStep();
};
