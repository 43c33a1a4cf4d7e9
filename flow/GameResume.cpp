#include "flow/GameResume.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "flow/Game.h"
#include "flow/GameLogic.h"
#include "fx/CoroutinesManager.h"
#include "fx/Technical.h"
#include "rules/StockRule.h"
#include "storage/GameData.h"
#include "storage/Saving.h"
#include "table/Card.h"
#include "table/ClosedStack.h"
#include "table/Constants.h"
#include "table/FinalStack.h"
#include "table/OpenedStack.h"

using engine::Log;

namespace {

constexpr int COLUMNS = 7;

[[noreturn]] void Fail(const std::string& text) { throw std::runtime_error(text); }

void PlaceCards(CardsStack* pile, const Saving::CardsArray& saved) {
    pile->cards.clear();
    pile->isShivering = false;
    for (int id : saved.cardsIds) {
        Card* card = Card::cards[std::size_t(id)].Get();
        card->SetPosition(pile, card->IsOpened(), true);
    }
}

// Left-hand mode at a resume moves only the piles: the cards are placed on the mirrored
// piles afterwards. Every pile is found before any moves, so a table with a pile missing
// is not left half mirrored.
void MirrorPiles() {
    std::vector<engine::SceneObject*> piles;
    auto take = [&piles](CardsStack* pile, const std::string& name) {
        if (!pile || !pile->Object()) throw std::runtime_error("the table has no " + name);
        piles.push_back(pile->Object());
    };
    for (std::size_t i = 0; i < FinalStack::Instance.size(); ++i)
        take(FinalStack::Instance[i].Get(), "foundation " + std::to_string(i));
    for (std::size_t i = 0; i < CardsStack::Instance.size(); ++i)
        take(CardsStack::Instance[i].Get(), "tableau column " + std::to_string(i));
    take(OpenedStack::Instance.Get(), "waste pile");
    take(ClosedStack::Instance.Get(), "stock");
    for (engine::SceneObject* pile : piles) {
        engine::Vec2 p = pile->AnchoredPosition();
        pile->SetAnchoredPosition({-p.x, p.y});
    }
}

}  // namespace

void GameResume::SetHandModeAtStart(bool leftHand) {
    Game* game = Game::Instance();
    if (!game) return;
    bool wasLeftHand = game->IsLeftHandMode();
    game->SetIsLeftHandMode(leftHand);
    if (wasLeftHand != leftHand) MirrorPiles();
}

void GameResume::SaveGame() {
    Log::Info("Save start");
    // No cards (no game dealt) or a deal still creating them: nothing that could be resumed.
    if (Saving::LiveCardCount() != Card::DECK_SIZE) return;
    Game* game = Game::Instance();
    Saving::SaveGame(Saving::TakeTable(game ? game->GameTime() : 0, Game::Steps(), Game::isTimeAttack));
    Log::Info("Save End");
}

void GameResume::LoadGame() {
    Log::Info("Load start");
    const Saving::SavedGame saved = Saving::ReadNewest(Saving::Folder());
    Game* game = Game::Instance();
    CoroutinesManager* holder = CoroutinesManager::Instance();
    engine::SceneObject* cardsParent = Card::cardsParent.Get();
    if (!game || !holder || !game->cardPrefab || !cardsParent)
        Fail("The table is not ready for a saved game");
    const Saving::PileList piles = Saving::LivePiles();
    // Everything is read and checked: from here on the table changes.

    if (Saving::LiveCardCount() > 0) GameLogic::ClearGame();
    CoroutinesManager::Stop(holder->timeAttackTimer);
    Game::isUndo = false;
    Game::SetIsDailyGame(false);  // a daily challenge resumes as an ordinary game

    // 1-2. The clocks continue from the saved time.
    game->SetGameTime(saved.gameTime);
    Game::SetSteps(saved.steps);
    Game::isTimeAttack = saved.isTimeAttack;
    ClosedStack* stock = ClosedStack::Instance.Get();
    stock->cardsReturnedCounter = saved.closedStackReturned;
    holder->gameTimer = CoroutinesManager::Run(game->GameTimer(false));
    if (saved.isTimeAttack) {
        game->SetTimeAttackTime(Constants::SECONDS_TIME_ATTACK - saved.gameTime);
        holder->timeAttackTimer = CoroutinesManager::Run(game->TimeAttackTimer());
    }

    // 3-4. New card objects with the saved records.
    Log::Info("Load start0");
    for (int i = 0; i < Card::DECK_SIZE; ++i) {
        engine::SceneObject* object = game->cardPrefab(cardsParent);
        Card* card = object ? object->GetComponent<Card>() : nullptr;
        if (!card) Fail("The card template makes no card");
        Card::cards[std::size_t(i)] = engine::Ref<Card>(card);
        if (Constants::IsLandscape())
            Technical::ReseizeRectTransform(object,
                                            Constants::GetCardsScaleFactor(ScreenOrientation::LandscapeLeft));
    }
    for (int i = 0; i < Card::DECK_SIZE; ++i) {
        CardData& data = Card::cards[std::size_t(i)]->cardData;
        engine::Ref<Card> self = data.card;
        data = saved.cards[std::size_t(i)];
        data.card = self;
    }

    // 5. The deck description and the faces.
    Log::Info("Load start1");
    CardData::RefreshData();
    Log::Info("Load start0.5");

    // 6. Options and player data; the piles may be mirrored here, before any card lies on them.
    GameData::LoadGameData();
    Log::Info("Load start2");

    // 7-8. Every card onto its pile, pile by pile.
    for (auto& foundation : FinalStack::Instance) foundation->SetStackSuit(std::nullopt);
    for (int k = 0; k < Saving::PILE_COUNT; ++k) {
        PlaceCards(piles[std::size_t(k)], Saving::PileAt(saved, k));
        if (k == COLUMNS - 1) Log::Info("Load start3");
        if (k == Saving::WASTE_PILE) Log::Info("Load start5");
    }
    Log::Info("Load start6");

    // 9.
    OpenedStack::Instance->AlignCards();
    bool turnOverAllowed =
        rules::CanTurnOverStock(game->IsVegasModeGame(), game->isDrawThreeGame, stock->cardsReturnedCounter);
    stock->ShowPicture(turnOverAllowed ? stock->enabledStack : stock->blockedStack);
    Game::state = Game::State::Game;
    Log::Info("Load End");
}

namespace {

// After the read, whatever it found: a save that was stopped after its commit is finished,
// and what killed saves left is removed. The game on the table never depends on it.
void TidyTheSavedGame() {
    try {
        Saving::TidyAtStart(Saving::Folder());
    } catch (const std::exception& e) {
        Log::Warning(std::string("The saved game's folder cannot be tidied: ") + e.what());
    }
}

}  // namespace

bool GameResume::ResumeAtStartUp() {
    const bool timeAttackBefore = Game::isTimeAttack;
    try {
        LoadGame();
        TidyTheSavedGame();
        if (Game* game = Game::Instance()) game->StartHintTimer();
        return true;
    } catch (const std::exception& e) {
        TidyTheSavedGame();
        // A resume that failed half way may have started the countdown of the saved game
        // and switched the mode to it; neither may outlive the cleared table.
        if (CoroutinesManager* holder = CoroutinesManager::Instance())
            CoroutinesManager::Stop(holder->timeAttackTimer);
        Game::isTimeAttack = timeAttackBefore;
        Game::state = Game::State::Empty;
        GameLogic::ClearGame();
        Log::Warning(std::string("Can't load previous game. Error: ") + e.what());
        return false;
    }
}

bool GameResume::SaveIfInProgress() {
    switch (Game::state) {
        case Game::State::Start:
        case Game::State::Game:
        case Game::State::Autocompleting:
        case Game::State::Pause:
            break;
        default:
            return false;
    }
    try {
        SaveGame();
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string("Can't save the game. Error: ") + e.what());
        return false;
    }
}

void GameResume::SaveSoon() {
    engine::Scene* scene = engine::Scene::Current();
    CoroutinesManager* holder = CoroutinesManager::Instance();
    if (!scene || !holder) return;
    lastChange_ = scene->Now();
    // A pending save takes this change along; otherwise this change is the first one.
    if (CoroutinesManager::IsRunning(holder->gameSaver)) return;
    firstChange_ = lastChange_;
    holder->gameSaver = CoroutinesManager::Run(SaveWhenStill());
}

engine::Routine GameResume::SaveWhenStill() {
    for (;;) {
        const double now = engine::Time::Now();
        const double due = std::max(std::min(lastChange_ + SAVE_QUIET, firstChange_ + SAVE_LATEST),
                                    lastSave_ + SAVE_INTERVAL);
        // Writing takes a moment the frame cannot spend while a finger holds or drags a card,
        // nor in the middle of the deal's flight (a new game's first save came a second
        // after the deal began, a stutter halfway through it).
        const bool cardHeld = engine::Scene::Current()->GetInput().PointerDown();
        const Game* game = Game::Instance();
        const bool dealing = game && game->spawning;
        if (now >= due - 1e-6 && !cardHeld && !dealing) break;
        if (now >= due - 1e-6)
            co_await engine::NextFrame{};
        else
            co_await engine::WaitSeconds{float(due - now)};
    }
    lastSave_ = engine::Time::Now();
    SaveIfInProgress();
}

void GameResume::SaveNow() {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return;
    // Losing the focus, being minimised and going to the background come together: one save.
    if (lastSave_ == scene->Now()) return;
    if (CoroutinesManager* holder = CoroutinesManager::Instance()) CoroutinesManager::Stop(holder->gameSaver);
    lastSave_ = scene->Now();
    SaveIfInProgress();
}

void GameResume::ForgetSaves() {
    firstChange_ = lastChange_ = 0;
    lastSave_ = -1e9;
}
