// The undo history: every move of a card by the player is recorded as a Step, and undo
// takes them back one at a time, last first, without limit. Recording a step is also how
// a move is reported to the game controller.
#pragma once

#include <vector>

#include "engine/Ref.h"

class Card;
class CardsStack;

class Step {
public:
    int Id = 0;
    engine::Ref<Card> card;
    engine::Ref<CardsStack> cardsStackStart;
    engine::Ref<CardsStack> cardsStackFinish;
    bool IsWasOpened = false;
    engine::Ref<Card> CardOpenedAfterStep;

    static std::vector<Step> Steps;

    static void AddStep(Card* cardAdded, CardsStack* stackStart, CardsStack* stackFinish, bool isWasOpened,
                        Card* cardOpenedAfterStep);
    static void BackStep();
    static void ClearSteps();
};
