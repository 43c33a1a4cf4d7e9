#include "table/Step.h"

#include <string>

#include "engine/Log.h"
#include "flow/Game.h"
#include "table/Card.h"
#include "table/CardsStack.h"

std::vector<Step> Step::Steps;

void Step::AddStep(Card* cardAdded, CardsStack* stackStart, CardsStack* stackFinish, bool isWasOpened,
                   Card* cardOpenedAfterStep) {
    Step step;
    step.Id = int(Steps.size());
    step.card = cardAdded;
    step.cardsStackStart = stackStart;
    step.cardsStackFinish = stackFinish;
    step.IsWasOpened = isWasOpened;
    step.CardOpenedAfterStep = cardOpenedAfterStep;
    Steps.push_back(step);
    Game::StepDone();
    engine::Log::Info("New step added");
}

void Step::ClearSteps() {
    Steps.clear();
    if (Game* game = Game::Instance())
        if (game->stepsText) game->stepsText->SetText(std::to_string(Steps.size()));
}
