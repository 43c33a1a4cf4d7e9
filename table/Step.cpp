/*
 * Appends to and clears the shared undo history, telling the current table host, if there is one,
 * after each change.
 */
#include "table/Step.h"

#include <string>

#include "engine/Log.h"
#include "table/Card.h"
#include "table/CardsStack.h"
#include "table/TableHost.h"

std::vector<Step> Step::Steps;

void Step::AddStep(Card* cardAdded, CardsStack* stackStart, CardsStack* stackFinish, bool isWasOpened,
                   Card* cardOpenedAfterStep) {
    Step step;
    // BackStep removes from the end, so an Id stays equal to the step's index.
    step.Id = int(Steps.size());
    step.card = cardAdded;
    step.cardsStackStart = stackStart;
    step.cardsStackFinish = stackFinish;
    step.IsWasOpened = isWasOpened;
    step.CardOpenedAfterStep = cardOpenedAfterStep;
    Steps.push_back(step);
    // Stored first, so the host already finds the step in Steps.
    if (TableHost* host = TableHost::Current()) host->StepDone();
    engine::Log::Info("New step added");
}

void Step::ClearSteps() {
    Steps.clear();
    if (TableHost* host = TableHost::Current()) host->HistoryCleared();
}
