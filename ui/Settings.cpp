/*
 * Each option change goes to memory first, then to its label if the panel has set one, then to
 * storage unless the caller declines. The orientation pair only passes through to Constants, which
 * holds that state.
 */
#include "ui/Settings.h"

#include "flow/Game.h"
#include "storage/Files.h"

void Settings::SetIsDrawThree(bool value, bool store) {
    _isDrawThree = value;
    if (isDrawThreeText) isDrawThreeText->SetText(std::string("Draw 3 ") + (value ? "On" : "Off"));
    if (store) Files::StoreParam(Files::Param::IsDrawThree, value);
}

void Settings::SetIsVegasMode(bool value, bool store) {
    _isVegasMode = value;
    if (isVegasModeText) isVegasModeText->SetText(std::string("Vegas Mode ") + (value ? "On" : "Off"));
    if (store) Files::StoreParam(Files::Param::IsVegasMode, value);
}

// Flips just the flag on Game; unlike the setters above, it touches no label and stores nothing.
void Settings::SwitchTimeAttack() { Game::isTimeAttack = !Game::isTimeAttack; }

ScreenOrientation Settings::CurrentOrientation() { return Constants::CurrentOrientation(); }

void Settings::SetCurrentOrientation(ScreenOrientation orientation) { Constants::SetCurrentOrientation(orientation); }
