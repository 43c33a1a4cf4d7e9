// The end of a game: the win check after every move, what a win pays and records, and the
// time-attack loss.
#include <exception>
#include <string>

#include "engine/Log.h"
#include "fx/CoroutinesManager.h"
#include "flow/Game.h"
#include "storage/Files.h"
#include "storage/GameData.h"
#include "storage/Saving.h"
#include "storage/StatisticSave.h"
#include "table/Constants.h"
#include "table/FinalStack.h"
#include "fx/MusicManager.h"

namespace {

constexpr std::size_t SUIT_SIZE = 13;

// A store that fails (a full disk, a folder gone) is logged and the end of the game goes
// on: the player still gets the coins held in memory and the result pop-up.
template <class F>
void Guarded(F&& write) {
    try {
        write();
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
}

void StopGameClock() {
    if (CoroutinesManager* holder = CoroutinesManager::Instance()) CoroutinesManager::Stop(holder->gameTimer);
}

// A finished game is never resumed.
void DeleteSavedGame() {
    Guarded([] { Saving::DeleteOldGame(); });
}

void UpdateBests(int steps, float time) {
    GameData* data = GameData::Instance();
    if (!data) return;
    int score = Game::SCORE_BASE - steps;
    // A best that is equalled is not rewritten: only a strictly better value is stored.
    if (!data->scoreBest || *data->scoreBest < score) {
        data->scoreBest = score;
        Guarded([&] { Files::SaveParam(Files::Param::ScoreBest, std::to_string(score)); });
    }
    // The largest move count is the best one, as the top-ten table of moves lists it.
    if (!data->stepsBest || *data->stepsBest < steps) {
        data->stepsBest = steps;
        Guarded([&] { Files::SaveParam(Files::Param::StepsBest, std::to_string(steps)); });
    }
    if (!data->timeBest || *data->timeBest > time) {
        data->timeBest = time;
        Guarded([&] { Files::SaveParam(Files::Param::TimeBest, GameData::FloatText(time)); });
    }
}

}  // namespace

void Game::CheckForWin() {
    for (auto& foundation : FinalStack::Instance)
        if (!foundation || foundation->cards.size() != SUIT_SIZE) {
            state = State::Game;
            return;
        }
    GameWon();
}

void Game::GameWon() {
    Guarded([] { GameData::SetCoins(GameData::Coins() + Constants::COINS_WIN + Constants::COINS_PLAY); });
    state = State::Win;
    // A won game is never lost afterwards: the countdown stops with the clock.
    StopGameClock();
    if (isTimeAttack)
        if (CoroutinesManager* holder = CoroutinesManager::Instance())
            CoroutinesManager::Stop(holder->timeAttackTimer);
    if (IsDailyGame()) {
        Guarded([] { StatisticSave::SaveDaily(); });
        if (onDailyWon) onDailyWon();
    }
    DeleteSavedGame();
    UpdateBests(Steps(), GameTime());
    if (onCelebrate) onCelebrate();
    MusicManager::Play(MusicManager::Sfx::Win);
    const InterfaceHooks& hooks = interfaceHooks;
    auto showWinPopUp = [show = hooks.showWinPopUp] {
        if (show) show();
    };
    if (hooks.isCorrectRotationMode && hooks.isCorrectRotationMode()) {
        showWinPopUp();
        return;
    }
    if (hooks.blockScreenForWin) hooks.blockScreenForWin();
    // Without a card show the result comes at once; it must come exactly once either way.
    if (playCardShow)
        playCardShow(showWinPopUp);
    else
        showWinPopUp();
}

GameResult Game::Result() const {
    return {Score(), GameTime(), Steps(), isUndo, isDrawThreeGame, IsVegasModeGame()};
}

void Game::TimeAttackLoss() {
    engine::Log::Info("TimeAttackLoss");
    DeleteSavedGame();
    state = State::Loss;
    StopGameClock();
    if (interfaceHooks.showLossPopUp) interfaceHooks.showLossPopUp();
}
