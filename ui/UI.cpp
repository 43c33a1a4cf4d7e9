#include "ui/UI.h"

#include <string>

#include "engine/Log.h"
#include "table/Constants.h"

UI::Menu UI::menuCurrent = UI::Menu::Main;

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

void UI::HideAll() {
    UI* ui = Instance();
    if (!ui) return;
    for (engine::SceneObject* panel : ui->menus)
        if (panel) panel->SetActive(false);
}

void UI::ShowMenu(Menu menu) {
    UI* ui = Instance();
    if (!ui) return;
    HideAll();
    if (ui->finishPopUp) ui->finishPopUp->SetActive(false);
    if (engine::SceneObject* panel = ui->menus[std::size_t(menu)]) panel->SetActive(true);
    if (menu == Menu::Main || menu == Menu::Settings)
        if (engine::SceneObject* table = ui->menus[std::size_t(Menu::Game)]) table->SetActive(true);
    menuCurrent = menu;
}

bool UI::IsCorrectRotationMode() const {
    return canvas && canvas->renderMode == engine::Canvas::RenderMode::ScreenSpaceOverlay;
}

UI::PositionState UI::AutoPopUpState() {
    UI* ui = Instance();
    return ui ? ui->autoPopUpState : PositionState::Start;
}
