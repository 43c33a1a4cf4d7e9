// Undo: the last recorded move is taken back.
#include <string>
#include <vector>

#include "engine/Log.h"
#include "table/Card.h"
#include "table/ClosedStack.h"
#include "table/OpenedStack.h"
#include "table/Step.h"
#include "table/TableHost.h"

using engine::Log;

namespace {

bool IsDraw(const Step& step) {
    return step.cardsStackStart.Get() == ClosedStack::Instance.Get() &&
           step.cardsStackFinish.Get() == OpenedStack::Instance.Get();
}

// A draw can be taken back only while its cards are still the top of the waste. Once the
// waste has been turned over (which the history does not record) they lie in the stock,
// and taking "them" back would take other cards off the waste.
bool DrawStillOnWaste(const Step& step, bool drawThree) {
    const Card* card = step.card.Get();
    const OpenedStack* waste = OpenedStack::Instance.Get();
    if (!card || !waste || card->cardsStack() != waste) return false;
    int fromTop = int(waste->cards.size()) - card->cardData.idInStack;
    return drawThree ? fromTop <= 3 : fromTop == 1;
}

void ReportStep() {
    if (TableHost* host = TableHost::Current()) host->StepDone();
}

void AlignWaste() {
    if (OpenedStack* waste = OpenedStack::Instance.Get()) waste->AlignCards();
}

}  // namespace

void Step::BackStep() {
    if (Steps.empty()) return;
    TableHost* host = TableHost::Current();
    if (host) host->UndoStarted();
    Step step = Steps.back();
    Card* card = step.card.Get();
    bool drawThree = host && host->IsDrawThree();
    if (!card || (IsDraw(step) && !DrawStillOnWaste(step, drawThree))) {
        // Only the step goes; the undo still counts as a move.
        Log::Info("The drawn cards are no longer on the waste: the step is dropped");
        Steps.pop_back();
        ReportStep();
        AlignWaste();
        return;
    }
    Log::Info(CardData::NumberName(card->cardData.number));

    std::vector<Card*> attached;
    if (CardsStack* pile = card->cardsStack(); pile && pile->IsTableau()) {
        for (std::size_t i = std::size_t(card->cardData.idInStack) + 1; i < pile->cards.size(); ++i) {
            attached.push_back(pile->cards[i]);
            pile->cards[i]->rect->SetParent(card->rect, true);
        }
    }
    if (Card* opened = step.CardOpenedAfterStep.Get()) opened->SetIsOpened(false);

    CardsStack* start = step.cardsStackStart.Get();
    CardsStack* finish = step.cardsStackFinish.Get();
    OpenedStack* waste = OpenedStack::Instance.Get();
    if (finish == waste && drawThree && IsDraw(step)) {
        waste->isShivering = false;
        std::vector<Card*> drawn(waste->cards.begin() + card->cardData.idInStack, waste->cards.end());
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
            (*it)->SetIsShivering(false);
            (*it)->SetIsOpened(false);
            (*it)->SetPosition(start, false, true);
        }
    } else {
        std::vector<Card*> group{card};
        group.insert(group.end(), attached.begin(), attached.end());
        for (Card* c : group) {
            Log::Info(std::to_string(start->id) + "    " + std::to_string(finish ? finish->id : 0));
            c->rect->SetParent(Card::cardsParent.Get(), true);
            c->SetPosition(start, true, true);
        }
    }
    if (card->cardsStack() == waste) AlignWaste();
    card->SetIsOpened(step.IsWasOpened);
    Steps.pop_back();
    ReportStep();
    AlignWaste();
}
