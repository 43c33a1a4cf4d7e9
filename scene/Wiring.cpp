/*
 * Fills the hooks of the foundations, the game, the storage, the application and the daily
 * features with small functions that pass each question or event on. Where a hook needs an
 * instance such as Settings or UI, it asks for it when called and does nothing, or gives a plain
 * fallback, if there is none. Those targets may therefore be built after the wiring, but the
 * objects that carry the hooks must exist before it.
 */
#include "scene/Wiring.h"

#include <string>

#include "daily/Calendar.h"
#include "daily/Daily.h"
#include "daily/DailyBonus.h"
#include "daily/DailyLedger.h"
#include "daily/DailyResults.h"
#include "engine/Application.h"
#include "flow/Game.h"
#include "flow/GameLogic.h"
#include "flow/GameResume.h"
#include "fx/Prefabs.h"
#include "online/Network.h"
#include "scene/CardArt.h"
#include "scene/TablePictures.h"
#include "storage/GameData.h"
#include "table/FinalStack.h"
#include "ui/Settings.h"
#include "ui/UI.h"

namespace wiring {

// Needs pictures to be non-null as soon as one foundation exists, since the glows are read from it
// here and not at the time of a burst.
void WireTable(TablePictures* pictures) {
    for (auto& ref : FinalStack::Instance) {
        FinalStack* foundation = ref.Get();
        if (!foundation) continue;
        foundation->suitColors = {CardArt::SuitColor(0), CardArt::SuitColor(1), CardArt::SuitColor(2),
                                  CardArt::SuitColor(3)};
        // Glows of black suits are gold: black light would not show on the felt.
        foundation->glowSprites = {pictures->glowRed, pictures->glowBlack};
        // Looks the prefab up at each call, so a missing Prefabs or an unset shadow prefab gives
        // null and the caller must be ready for that.
        foundation->glowTemplate = [](engine::SceneObject* parent) -> engine::SceneObject* {
            Prefabs* prefabs = Prefabs::Instance();
            return prefabs && prefabs->hintShadowPrefab ? prefabs->hintShadowPrefab(parent) : nullptr;
        };
    }
}

void WireFlow(Game* game) {
    Game::InterfaceHooks& hooks = game->interfaceHooks;
    hooks.drawThreeOption = [] { return Settings::DrawThreeOption(); };
    hooks.vegasOption = [] { return Settings::VegasOption(); };
    hooks.showLeftHandMode = [](bool on) {
        if (Settings* settings = Settings::Instance())
            if (settings->isLeftHandModeText)
                settings->isLeftHandModeText->SetText(std::string("Left Hand Mode ") + (on ? "On" : "Off"));
    };
    // The offer counts as put away only in the Start state; in any other state the answer is
    // false.
    hooks.isOfferPutAway = [] { return UI::AutoPopUpState() == UI::PositionState::Start; };
    hooks.showAutoOffer = [] { UI::ShowAutoPopUp(); };
    hooks.withdrawAutoOffer = [] { UI::WithdrawAutoPopUp(); };
    hooks.blockScreenForWin = [] { UI::BlockScreenForWin(); };
    hooks.showWinPopUp = [] { UI::ShowWinPopUp(); };
    hooks.showLossPopUp = [] { UI::ShowLossPopUp(); };
    hooks.gameStarted = [] {
        if (Settings* settings = Settings::Instance()) settings->KeepAutoRotation();
    };
    // Without a UI the answer is false, the same as for a wrong rotation.
    hooks.isCorrectRotationMode = [] {
        UI* ui = UI::Instance();
        return ui && ui->IsCorrectRotationMode();
    };
}

void WireStorage() {
    GameData::RestoreHooks& hooks = GameData::restoreHooks;
    hooks.isLeftHandMode = [] {
        Game* game = Game::Instance();
        return game && game->IsLeftHandMode();
    };
    hooks.setHandModeAtStart = [](bool leftHand) { GameResume::SetHandModeAtStart(leftHand); };
    // An option and the running game's own mode are separate values: this hook changes the option
    // in Settings, the next one the flag of the live game. Vegas mode is split in the same way.
    hooks.setDrawThreeOption = [](bool on) {
        if (Settings* settings = Settings::Instance()) settings->SetIsDrawThree(on);
    };
    hooks.setDrawThreeGame = [](bool on) {
        if (Game* game = Game::Instance()) game->isDrawThreeGame = on;
    };
    hooks.setVegasOption = [](bool on) {
        if (Settings* settings = Settings::Instance()) settings->SetIsVegasMode(on);
    };
    hooks.setVegasGame = [](bool on) {
        if (Game* game = Game::Instance()) game->SetIsVegasModeGame(on);
    };
    hooks.setGameSeed = [](int seed) { GameLogic::gameSeed = seed; };
    // Differs from setDrawThreeOption only in the explicit false as second argument, so the two
    // hooks are not interchangeable; the same holds for the Vegas pair.
    hooks.showDrawThreeOption = [](bool on) {
        if (Settings* settings = Settings::Instance()) settings->SetIsDrawThree(on, false);
    };
    hooks.showVegasOption = [](bool on) {
        if (Settings* settings = Settings::Instance()) settings->SetIsVegasMode(on, false);
    };
}

void WireApplication(engine::Application& app) {
    app.onFrameError = [] { GameResume::SaveIfInProgress(); };
    app.onBackground = [] { GameResume::SaveNow(); };
}

// The ledger gets its folder before any hook is connected, so that no win or player id can reach
// the daily records without one.
void WireDaily(Game* game, const std::string& dataFolder) {
    DailyLedger::SetFolder(dataFolder);
    engine::Ref<Game> ref(game);
    game->onDailyWon = [ref] {
        Game* g = ref.Get();
        Calendar* calendar = Calendar::Instance();
        Daily* daily = Daily::Instance();
        // The challenge that was started, even if the calendar has shown another month since.
        fx::DateTime date = calendar ? calendar->dateCurrent : Calendar::Today();
        // The date is picked in three steps: the started challenge's gameDate if there is one,
        // else the calendar's current date, else today when there is no calendar.
        if (daily && daily->gameDate) date = *daily->gameDate;
        GameData::DailyWon(Game::Steps(), g ? g->GameTime() : 0.f, date);
    };
    GameData::dailyWonHook = [](int steps, float time, fx::DateTime date) {
        DailyResults::DailyWon(steps, time, date);
    };
    Daily::menuHooks.showGameMenu = [] { UI::ShowMenu(UI::Menu::Game); };
    DailyBonus::menuHooks.showBonusMenu = [] { UI::ShowMenu(UI::Menu::DailyBonus); };
    DailyBonus::menuHooks.showGameMenu = [] { UI::ShowMenu(UI::Menu::Game); };
    // Connected only if the Network object already exists, so the online services have to be built
    // before this call. The id itself is ignored: its arrival is just the signal to ask for the
    // bonus and send the waiting results.
    if (Network* network = Network::Instance())
        network->onPlayerIdKnown = [](std::int64_t) {
            DailyBonus::GetInfoFromServer();
            DailyResults::SendPending();
        };
}

}  // namespace wiring
