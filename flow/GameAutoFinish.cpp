// Auto-finish: the offer when a game is decided, and the cards flying home. Every card is
// sent home by its own tap action, so each one is a recorded move like a player's: the move
// counter, the win check and the undo history see nothing special.
#include <string>

#include "engine/Log.h"
#include "fx/CoroutinesManager.h"
#include "flow/Game.h"
#include "flow/GameLogic.h"
#include "table/Card.h"
#include "table/CardsStack.h"
#include "table/FinalStack.h"
#include "table/OpenedStack.h"

using engine::Log;

namespace {

// The first foundation that takes the card, in the foundations' order.
FinalStack* HomeFor(const Card* card) {
    for (auto& foundation : FinalStack::Instance)
        if (foundation && GameLogic::IsCorrectStep(card, foundation.Get())) return foundation.Get();
    return nullptr;
}

}  // namespace

bool Game::IsGameDecided() const {
    OpenedStack* waste = OpenedStack::Instance.Get();
    if (waste && waste->cards.size() > 1) return false;
    // A missing card means there is no whole deal on the table (a cleared table, a deal
    // still being made): nothing to finish.
    for (auto& card : Card::cards)
        if (!card || !card->IsOpened()) return false;
    return true;
}

void Game::CheckForAutoFinish() {
    // A won game has nothing left to finish. Offered after the winning move, the panel would
    // stay out into the next game and refuse its presses until dismissed.
    if (isAutoFinishAnimation || state == State::Win || !IsGameDecided()) return;
    if (interfaceHooks.showAutoOffer) interfaceHooks.showAutoOffer();
}

void Game::AutoComplete() {
    // Only a decided game finishes itself: an offer accepted after its game has gone (a
    // new deal under way) would lock the new table under the blocker.
    if (spawning || isAutoFinishAnimation || state == State::Win || !IsGameDecided()) {
        Log::Info("Nothing to finish automatically");
        return;
    }
    if (interfaceHooks.blockScreenForWin) interfaceHooks.blockScreenForWin();
    state = State::Autocompleting;
    CoroutinesManager::Run(AutoFinish());
    StopHintTimer();
}

engine::Routine Game::AutoFinish() {
    // The flag is cleared however the routine ends: by itself, at the win, or stopped by a
    // new game. Left set by a stopped routine it would refuse every press of the next game.
    struct Finishing {
        engine::Ref<Game> game;
        ~Finishing() {
            if (Game* g = game.Get()) g->isAutoFinishAnimation = false;
        }
    } finishing{engine::Ref<Game>(this)};
    isAutoFinishAnimation = true;
    for (;;) {
        bool moved = false;
        OpenedStack* waste = OpenedStack::Instance.Get();
        if (waste && waste->cards.size() == 1) {
            Card* card = waste->cards.front();
            if (HomeFor(card)) {
                card->CardClicked();
                moved = true;
                if (state == State::Win) co_return;
            }
        }
        co_await engine::WaitSeconds{AUTO_FINISH_WAIT};
        for (auto& columnRef : CardsStack::Instance) {
            CardsStack* column = columnRef.Get();
            if (!column) continue;
            Log::Info(std::to_string(column->id));
            for (auto& foundation : FinalStack::Instance) {
                Card* top = column->GetLastCard();
                if (!top) break;
                if (!foundation) continue;
                Log::Info(std::string(CardData::NumberName(top->cardData.number)) + "   " +
                          CardData::SuitName(top->cardData.suit));
                if (!GameLogic::IsCorrectStep(top, foundation.Get())) continue;
                top->CardClicked();
                moved = true;
                if (state == State::Win) co_return;
                co_await engine::WaitSeconds{AUTO_FINISH_WAIT};
                break;
            }
        }
        Log::Info(moved ? "True" : "False");
        if (!moved) co_return;
    }
}
