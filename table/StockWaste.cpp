// Drawing from the stock, turning the waste over, and the waste fan.
#include <vector>

#include "engine/Log.h"
#include "fx/MusicManager.h"
#include "rules/StockRule.h"
#include "table/Card.h"
#include "table/ClosedStack.h"
#include "table/OpenedStack.h"
#include "table/Step.h"
#include "table/TableHost.h"

void Card::DrawFromStock() {
    TableHost* host = TableHost::Current();
    ClosedStack* stock = ClosedStack::Instance.Get();
    OpenedStack* waste = OpenedStack::Instance.Get();
    if (!host || !stock || !waste) return;
    if (!host->IsDrawThree()) {
        SetPosition(waste, true, true);
        rect->SetAsLastSibling();
    } else {
        // Collapse the fan, then draw up to three; each drawn card's later slide to its
        // step wins over the slide to the top step that placing it started.
        for (Card* c : std::vector<Card*>(waste->cards))
            PlayAnimation(c->SmoothMoveRect(waste->Position(), MOVE_TIME));
        for (int k = 0; k < 3 && !stock->cards.empty(); ++k) {
            Card* drawn = stock->GetLastCard();
            drawn->SetPosition(waste, true, false);
            PlayAnimation(drawn->SmoothMoveRect(waste->FanStep(k), MOVE_TIME));
        }
    }
    MusicManager::Play(MusicManager::Sfx::CardsDraw);
    Step::AddStep(this, stock, waste, false, nullptr);
}

void ClosedStack::Clicked() {
    // The empty stock's place is pressed as a card is, and refused when a card would be.
    TableHost* host = TableHost::Current();
    if (!host || !host->TakesPresses()) return;
    // The stock's own place is pressed while its cards are not on it yet (still flying
    // there): the press draws, as a press on its top card would, and turns nothing over.
    if (Card* top = GetLastCard()) {
        top->CardClicked();
        return;
    }
    if (!rules::CanTurnOverStock(host->IsVegas(), host->IsDrawThree(), cardsReturnedCounter)) {
        ShowPicture(blockedStack);
        MusicManager::Play(MusicManager::Sfx::VegasCross);
        return;
    }
    ReturnCardsToStack();
    MusicManager::Play(MusicManager::Sfx::CardsDraw);
    if (host->IsVegas()) ++cardsReturnedCounter;
    host->TableChanged();
}

void ClosedStack::ReturnCardsToStack() {
    OpenedStack* waste = OpenedStack::Instance.Get();
    if (!waste) return;
    std::vector<Card*> cards(waste->cards.rbegin(), waste->cards.rend());
    for (Card* c : cards) c->SetPosition(this, false, true);
}

void OpenedStack::AlignCards() {
    engine::Log::Info("Aligning cards in the OpenedStack");
    int n = int(cards.size());
    for (int i = 0; i <= n - 4; ++i) {
        Card* c = cards[std::size_t(i)];
        c->StartRoutine(c->SmoothMoveRect(Position(), Card::MOVE_TIME));
    }
    if (n < 3) return;
    for (int k = 0; k < 3; ++k) {
        Card* c = cards[std::size_t(n - 3 + k)];
        c->StartRoutine(c->SmoothMoveRect(FanStep(k), Card::MOVE_TIME));
    }
}
