#include "ui/SplashScreen.h"

#include <string>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "flow/Game.h"
#include "fx/Technical.h"
#include "flow/GameResume.h"
#include "online/Network.h"
#include "online/NetworkTime.h"
#include "storage/Saving.h"
#include "ui/UI.h"

namespace {

constexpr engine::Color BLACK{0, 0, 0, 1};
constexpr engine::Color WHITE{1, 1, 1, 1};

}  // namespace

void SplashScreen::Awake() {
    if (!RegisterSingleton()) return;
    if (!image) image = Object()->GetComponent<engine::Image>();
}

void SplashScreen::StartOnlineServices() {
    NetworkTime::GetDateTimeCurrent();
    Network::StartGetPlayerId();
}

void SplashScreen::Start() {
    StartOnlineServices();
    // The table gets ready behind the splash.
    UI::HideAll();
    UI::ShowMenu(UI::Menu::Game);
    engine::Ref<SplashScreen> self(this);
    if (image)
        Technical::ChangeColor(image, BLACK, WHITE, FADE_TIME, true, HOLD_TIME, [self] {
            if (SplashScreen* splash = self.Get()) splash->ResumeStep();
        });
    else
        ResumeStep();
    if (Logo) Technical::ChangeColor(Logo, BLACK, WHITE, FADE_TIME, true, HOLD_TIME, {});
}

void SplashScreen::ResumeStep() {
    // Only a script can start a game while the splash covers the table (a player's taps
    // land on the splash). Such a game is kept: resuming over it would throw it away.
    if (Game::state == Game::State::Empty) {
        // The saved game and the hint timer; a failure clears the table and is logged.
        GameResume::ResumeAtStartUp();
    } else {
        engine::Log::Info("A game began under the splash screen: the saved game is not resumed");
    }
    Object()->SetActive(false);
}
