/*
 * Empties the table and puts a fresh deal in its place. Each generator runs the same three steps
 * in order: ClearGame, SetDeck, CheckDeck. The clearing must come first, because it also resets
 * the deck and would wipe a deal stored before it. No card objects are made here; the deal stays a
 * plain description in the Game instance.
 */
#include "flow/GameLogic.h"

#include <typeinfo>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "fx/CoroutinesManager.h"
#include "rules/Deals.h"
#include "flow/Game.h"
#include "rules/MoveRule.h"
#include "table/Card.h"
#include "table/ClosedStack.h"
#include "table/FinalStack.h"
#include "table/OpenedStack.h"
#include "table/Step.h"
#include "table/TableRules.h"

int GameLogic::gameSeed = 0;

namespace {

// Handed to the two winnable-deal generators as their source of draws, next to the seed;
// DealRandom gets the seed alone.
int SharedDraw(int min, int max) { return engine::Random::Range(min, max); }

template <class F>
void ForEachPile(F&& f) {
    for (auto& pile : CardsStack::Instance)
        if (pile) f(pile.Get());
    for (auto& pile : FinalStack::Instance)
        if (pile) f(pile.Get());
    if (OpenedStack::Instance) f(OpenedStack::Instance.Get());
    if (ClosedStack::Instance) f(ClosedStack::Instance.Get());
}

// Without a Game instance the deal is dropped, and CheckDeck then returns at once.
void SetDeck(rules::DeckSerialized deck) {
    if (Game* game = Game::Instance()) game->deck = std::move(deck);
}

}  // namespace

// The time-attack countdown is not stopped here: GameResume stops it itself around its calls.
void GameLogic::ClearGame() {
    if (ClosedStack::Instance) ClosedStack::Instance->cardsReturnedCounter = 0;
    Game::SetSteps(0);
    Game* game = Game::Instance();
    if (game) game->SetGameTime(0);
    for (auto& slot : Card::cards) {
        if (Card* card = slot.Get()) card->GetScene()->Destroy(card->Object());
        slot.Reset();
    }
    if (game) game->deck.reset();
    if (CoroutinesManager* holder = CoroutinesManager::Instance()) {
        if (holder->gameTimer) {
            CoroutinesManager::Stop(holder->gameTimer);
            holder->gameTimer = {};
        }
        if (holder->hintTimer) CoroutinesManager::Stop(holder->hintTimer);
    }
    // A shake cut off by the clearing would leave its pile refusing every press for the
    // rest of the run: the piles are released with the table.
    ForEachPile([](CardsStack* pile) {
        // The cards were destroyed above, so the lists must not go on naming them.
        pile->cards.clear();
        pile->isShivering = false;
    });
    Step::ClearSteps();
}

void GameLogic::GenerateDeckRandom(int randomSeed) {
    ClearGame();
    SetDeck(rules::DealRandom(randomSeed));
    CheckDeck();
}

void GameLogic::GenerateDeckWinEasy(int randomSeed, int complexity) {
    ClearGame();
    SetDeck(rules::DealWinEasy(randomSeed, complexity, SharedDraw));
    CheckDeck();
}

void GameLogic::GenerateDeckWinDraw3HardVersion(int randomSeed, int complexity) {
    ClearGame();
    SetDeck(rules::DealWinDraw3Hard(randomSeed, complexity, SharedDraw));
    CheckDeck();
}

// Only reports: each line found goes to the error log, and the deck stays in place whatever it
// says.
void GameLogic::CheckDeck() {
    Game* game = Game::Instance();
    if (!game || !game->deck) return;
    for (const std::string& line : rules::CheckDeckLines(*game->deck)) engine::Log::Error(line);
}

bool GameLogic::IsCorrectStep(const Card* card, const CardsStack* targetStack) {
    return TableRules::IsCorrectStep(card, targetStack);
}
