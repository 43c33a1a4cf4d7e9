// The widgets of the result pop-up, filled by the interface when a game ends: the headline
// picture and the texts of the finished game and of the player's bests.
#pragma once

#include <functional>

#include "engine/Graphics.h"
#include "fx/Singleton.h"

class FinishPopUp : public engine::Component, public fx::Singleton<FinishPopUp> {
public:
    engine::SpritePtr winSprite;
    engine::SpritePtr lossSprite;
    engine::Image* popUpImage = nullptr;
    engine::Text* winningDealText = nullptr;
    engine::Text* scoreText = nullptr;
    engine::Text* stepsText = nullptr;
    engine::Text* timeText = nullptr;
    engine::Text* scoreBestText = nullptr;
    engine::Text* stepsBestText = nullptr;
    engine::Text* timeBestText = nullptr;

    // How the celebration is stopped; the fireworks set it when they exist. Absent, closing
    // the pop-up still stops the shooting routine on the routine holder.
    static inline std::function<void()> stopFireworks;

    void Awake() override { RegisterSingleton(); }
    // The result pop-up's close control: the fireworks stop with it.
    void OnFinishPopUpClosed();
};
