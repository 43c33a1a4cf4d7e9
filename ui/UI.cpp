#include "ui/UI.h"

#include <exception>
#include <string>

#include "daily/Daily.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "online/FirebaseStorageScript.h"
#include "online/NetworkPopUp.h"
#include "shop/Shop.h"
#include "online/Network.h"
#include "table/Constants.h"
#include "ui/Popup.h"
#include "ui/StatisticPanel.h"
#include "ui/TrophyPanel.h"
#include "ui/Winning.h"

UI::Menu UI::menuCurrent = UI::Menu::Main;

namespace {

// What a panel needs when it opens: the values it shows are read afresh each time.
void Prepare(UI::Menu menu) {
    switch (menu) {
        case UI::Menu::Winning:
            if (Winning* winning = Winning::Instance()) winning->WinningDealShow();
            break;
        case UI::Menu::Trophy:
            if (TrophyPanel* trophy = TrophyPanel::Instance()) trophy->SetScore();
            break;
        case UI::Menu::Statistic:
            if (StatisticPanel* statistic = StatisticPanel::Instance()) statistic->SetStatistic();
            break;
        case UI::Menu::Shop:
            if (Shop* shop = Shop::Instance()) shop->RefreshShop();
        case UI::Menu::DailyChallenge:
            if (Daily* daily = Daily::Instance()) daily->Open();
            break;
        default:
            break;
    }
}

}  // namespace

void UI::Awake() {
    if (!RegisterSingleton(false)) return;
    // Every panel is activated once so that the components inside exist from the start.
    for (engine::SceneObject* panel : menus)
        if (panel) panel->SetActive(true);
}

void UI::Start() {
    float factor = canvas ? canvas->ScaleFactor() : 1.f;
    engine::Log::Info(std::to_string(factor));
    Constants::SCREEN_SCALE_FACTOR = factor;
}

void UI::Update() {
    // The screen can change its size at any time (a window made larger, a device turned):
    // a dragged card follows the finger at the scale the screen has now.
    if (canvas && canvas->ScaleFactor() > 0) Constants::SCREEN_SCALE_FACTOR = canvas->ScaleFactor();
    if (!GetScene()->GetInput().BackPressed()) return;
    if (menuCurrent == Menu::Main || menuCurrent == Menu::Winning)
        ShowMenu(Menu::Game);
    else
        ShowMenu(Menu::Main);
}

void UI::HideAll() {
    UI* ui = Instance();
    if (!ui) return;
    for (engine::SceneObject* panel : ui->menus)
        if (panel) panel->SetActive(false);
}

void UI::ShowMenu(Menu menu) {
    UI* ui = Instance();
    if (!ui) return;
    // The files still coming when a panel opens (written only when there are any: a zero
    // on every opening would bury the log's real lines).
    if (FirebaseStorageScript::filesDownloading > 0)
        engine::Log::Info(std::to_string(FirebaseStorageScript::filesDownloading));
    // The shop shows pictures that may still be arriving: it opens once they are all here.
    if (menu == Menu::Shop && FirebaseStorageScript::filesDownloading > 0) {
        NetworkPopUp::CreatePopUpDownloading(
            "Downloading Resources...", [] { return FirebaseStorageScript::filesDownloading == 0; },
            [] {
                ShowMenu(Menu::Shop);
                if (Shop* shop = Shop::Instance()) shop->RefreshShop();
            });
        return;
    }
    engine::SceneObject* panel =
        int(menu) >= 0 && int(menu) < MENU_COUNT ? ui->menus[std::size_t(menu)] : nullptr;
    // A panel this scene does not have would leave the player with nothing on the screen
    // and no control to leave it by: the request is refused instead.
    if (!panel) {
        engine::Log::Warning("There is no panel for menu " + std::to_string(int(menu)));
        return;
    }
    // The calendar shows what the cloud holds: without a connection the player is told so
    // on the main menu instead.
    if (menu == Menu::DailyChallenge && !Network::IsInternetConnected()) {
        ShowMenu(Menu::Main);
        Popup::CreatePopup(NO_INTERNET, "Ok", {}, "", {}, 0);
        return;
    }
    HideAll();
    HideFinishPopUp();
    panel->SetActive(true);
    // The daily bonus opens by itself, over whatever the player does: the table stays
    // under it, as under the menu, so that a game resumed or dealt meanwhile has its table.
    if (menu == Menu::Main || menu == Menu::Settings || menu == Menu::DailyBonus)
        if (engine::SceneObject* table = ui->menus[std::size_t(Menu::Game)]) table->SetActive(true);
    try {
        Prepare(menu);
    } catch (const std::exception& e) {
        // A damaged record must not take the game down with it: the panel opens with what
        // it showed before, and the reason goes to the log.
        engine::Log::Error(std::string("Cannot fill the panel: ") + e.what());
    }
    menuCurrent = menu;
}

void UI::CloseGame() {
    engine::Application* app = engine::Application::Instance();
    if (engine::Scene* scene = engine::Scene::Current()) scene->NotifyQuit();
    if (app) app->Quit();
}

bool UI::IsCorrectRotationMode() const {
    return canvas && canvas->renderMode == engine::Canvas::RenderMode::ScreenSpaceOverlay;
}

UI::PositionState UI::AutoPopUpState() {
    UI* ui = Instance();
    return ui ? ui->autoPopUpState : PositionState::Start;
}
