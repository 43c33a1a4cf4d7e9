/*
 * Puts static state back to its starting values, since statics outlive a scene and would carry one
 * game's state into the next.
 */
#include "scene/FreshRun.h"

#include "daily/DailyBonus.h"
#include "flow/Game.h"
#include "flow/GameLogic.h"
#include "flow/GameResume.h"
#include "online/PurchaseStore.h"
#include "online/Resources_Game.h"
#include "shop/ShopElement.h"
#include "storage/GameData.h"
#include "table/Card.h"
#include "table/Constants.h"
#include "table/Step.h"
#include "ui/Settings.h"
#include "ui/UI.h"

void StartFreshRun() {
    Game::state = Game::State::Empty;
    Game::isTimeAttack = false;
    Game::isUndo = false;
    Game::SetIsDailyGame(false);
    Game::SetSteps(0);
    Step::Steps.clear();
    Card::finalStackSeriesCounter = 0;
    Card::timerToRefreshFinalStackSeriesCounter = 0;
    GameLogic::gameSeed = 0;
    GameData::playerId.reset();
    UI::menuCurrent = UI::Menu::Main;
    Settings::SetCurrentOrientation(ScreenOrientation::Portrait);
    Constants::Reset();
    DailyBonus::Reset();
    GameResume::ForgetSaves();
    Resources_Game::Reset();
    // The hooks are emptied as well: a function left by an earlier scene could still be called and
    // would act on that scene's objects instead of the new one's.
    Resources_Game::applyBack = {};
    Resources_Game::applyBackground = {};
    PurchaseStore::Reset();
    Game::looksHooks = {};
    ShopElement::shopElementShadowCurrent.Reset();
}
