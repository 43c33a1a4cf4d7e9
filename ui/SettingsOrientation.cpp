// Screen orientation: the layout of the piles, the card size, and automatic rotation.
#include <string>

#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "fx/CoroutinesManager.h"
#include "flow/Game.h"
#include "fx/Technical.h"
#include "table/Card.h"
#include "table/ClosedStack.h"
#include "table/FinalStack.h"
#include "table/OpenedStack.h"
#include "ui/Settings.h"
#include "ui/UI.h"


namespace {

// The enum's numeric value is the index, so the names must stay in the enum's order and a new
// orientation needs its entry here.
const char* OrientationName(ScreenOrientation o) {
    static const char* const NAMES[] = {"Unknown", "Portrait", "PortraitUpsideDown", "LandscapeLeft", "LandscapeRight",
                                        "AutoRotation"};
    return NAMES[int(o)];
}

bool IsLandscape(ScreenOrientation o) {
    return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

bool IsUpright(ScreenOrientation o) {
    return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}

// Visits the piles in a fixed order, skipping places that are empty, so callers need no null
// checks. The flag passed along is true for the FinalStack piles alone, and every pile reaches the
// callback as a CardsStack.
template <class F>
void ForEachPileInLayoutOrder(F&& f) {
    for (auto& pile : CardsStack::Instance)
        if (pile) f(pile.Get(), false);
    for (auto& pile : FinalStack::Instance)
        if (pile) f(pile.Get(), true);
    if (OpenedStack::Instance) f(OpenedStack::Instance.Get(), false);
    if (ClosedStack::Instance) f(ClosedStack::Instance.Get(), false);
}

std::string RectText(const engine::SceneObject* rect) {
    engine::Vec2 p = rect->AnchoredPosition(), s = rect->Size();
    return "(x:" + std::to_string(p.x) + ", y:" + std::to_string(p.y) + ", width:" + std::to_string(s.x) +
           ", height:" + std::to_string(s.y) + ")";
}

}  // namespace

// Compares pixel sides, so 1280 by 720 is landscape, while a square window or a missing canvas
// counts as portrait. The upside-down and right-hand values never come from here.
ScreenOrientation Settings::DeviceOrientation() {
    engine::Canvas* canvas = engine::Canvas::Main();
    if (!canvas) return ScreenOrientation::Portrait;
    return canvas->PixelWidth() > canvas->PixelHeight() ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

// The option itself is recorded here, because SetOrientation leaves screenOrientation alone.
// Choosing automatic moves nothing by itself: the layout stays until the checker finds that it
// differs from the device. An orientation outside the cycle is kept, and the game menu is shown in
// every case.
void Settings::SwitchOrientation() {
    switch (screenOrientation) {
        case ScreenOrientation::Unknown:
        case ScreenOrientation::Portrait:
            SetOrientation(ScreenOrientation::LandscapeLeft);
            screenOrientation = ScreenOrientation::LandscapeLeft;
            if (orientationText) orientationText->SetText("Orientation: Landscape");
            break;
        case ScreenOrientation::LandscapeLeft:
            SetOrientation(ScreenOrientation::AutoRotation);
            screenOrientation = ScreenOrientation::AutoRotation;
            if (orientationText) orientationText->SetText("Orientation: Autorotation");
            break;
        case ScreenOrientation::AutoRotation:
            SetOrientation(ScreenOrientation::Portrait);
            screenOrientation = ScreenOrientation::Portrait;
            if (orientationText) orientationText->SetText("Orientation: Portrait");
            break;
        default:
            break;
    }
    UI::ShowMenu(UI::Menu::Game);
}

// Lays the table out for one orientation, or hands the job to the checker for AutoRotation. The
// order matters: the current orientation is set before the window callback and ResizeCards read
// it, and cards follow only after piles have moved and sizes have changed. Calls from the checker
// must pass fromChecker as true.
void Settings::SetOrientation(ScreenOrientation screenOrientationNew, bool fromChecker) {
    Technical::Console(OrientationName(screenOrientationNew));
    CoroutinesManager* holder = CoroutinesManager::Instance();
    // An explicit choice ends the running checker, which would otherwise turn the layout back to
    // match the device, or run beside the new one started below. The checker's own call must not
    // stop the routine it is running in.
    if (!fromChecker && holder) CoroutinesManager::Stop(holder->orientationChecker);
    if (screenOrientationNew == ScreenOrientation::AutoRotation) {
        if (holder) holder->orientationChecker = CoroutinesManager::Run(OrientationChecker());
        return;
    }
    bool landscape = screenOrientationNew == ScreenOrientation::LandscapeLeft;
    SetCurrentOrientation(landscape ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait);
    // In automatic mode the window is the device: only an explicit choice reshapes it.
    if (applyScreenOrientation && !fromChecker) applyScreenOrientation(CurrentOrientation());
    // The left hand keeps its mirror through every orientation.
    const Game* game = Game::Instance();
    const bool leftHand = game && game->IsLeftHandMode();
    ForEachPileInLayoutOrder([landscape, leftHand](CardsStack* pile, bool isFoundation) {
        if (landscape && isFoundation) engine::Log::Info(RectText(pile->Rect));
        pile->Rect->SetAnchoredPosition(pile->LayoutPosition(landscape, leftHand));
    });
    // The scale is read a frame later, after the window has been asked to change shape, rather
    // than in the middle of this call. The lambda captures nothing, so it does not depend on this
    // component still existing.
    Technical::CallInNextFrame([] {
        if (engine::Canvas* canvas = engine::Canvas::Main()) {
            Constants::SCREEN_SCALE_FACTOR = canvas->ScaleFactor();
            engine::Log::Info(std::to_string(canvas->ScaleFactor()));
        }
    });
    ResizeCards();
    if (Game::state != Game::State::Empty)
        for (auto& card : Card::cards)
            if (card) card->FollowLayout();
}

// The saved option decides, not the current layout, which the checker itself keeps changing.
// Testing the handle first keeps a second checker from starting beside a live one.
void Settings::KeepAutoRotation() {
    CoroutinesManager* holder = CoroutinesManager::Instance();
    if (screenOrientation != ScreenOrientation::AutoRotation || !holder ||
        CoroutinesManager::IsRunning(holder->orientationChecker))
        return;
    holder->orientationChecker = CoroutinesManager::Run(OrientationChecker());
}

// Sizes and spacings are multiplied in place, so applying the same factor twice would compound it.
// isCardsSizeIncreased prevents that: a factor above 1 is applied only while sizes are normal, one
// below 1 only while they are enlarged. With a factor of 1.25, for example, the first call
// enlarges everything and sets the flag, and a repeated call returns at once.
void Settings::ResizeCards() {
    float f = Constants::GetCardsScaleFactor(CurrentOrientation());
    if ((isCardsSizeIncreased && f > 1) || (!isCardsSizeIncreased && f < 1)) return;
    Constants::CARDS_STACK_POSITION_DELTA_HORIZONTAL *= f;
    Constants::CARDS_STACK_POSITION_DELTA_VERTICAL *= f;
    Constants::CARDS_STACK_POSITION_DELTA_VERTICAL_CLOSED *= f;
    for (auto& pile : CardsStack::Instance)
        if (pile) Technical::ReseizeRectTransform(pile->Rect, f);
    for (auto& pile : FinalStack::Instance) {
        if (!pile) continue;
        Technical::ReseizeRectTransform(pile->Rect, f);
        // The pile's particle effect has a scale of its own, multiplied by the same factor on all
        // three axes to stay in proportion.
        if (pile->particleSystem) {
            engine::Vec3 s = pile->particleSystem->Object()->LocalScale();
            pile->particleSystem->Object()->SetLocalScale({s.x * f, s.y * f, s.z * f});
        }
    }
    if (ClosedStack::Instance) Technical::ReseizeRectTransform(ClosedStack::Instance->Rect, f);
    if (OpenedStack::Instance) Technical::ReseizeRectTransform(OpenedStack::Instance->Rect, f);
    if (Game::state != Game::State::Empty)
        for (auto& card : Card::cards)
            if (card) Technical::ReseizeRectTransform(card->Object(), f);
    isCardsSizeIncreased = !isCardsSizeIncreased;
}

// Compares the laid-out orientation with the device's once a frame and never ends by itself; it
// has to be stopped from outside. After a turn it rests for three seconds and a frame, so a device
// turned straight back is followed only after that pause.
engine::Routine Settings::OrientationChecker() {
    for (;;) {
        ScreenOrientation screen = CurrentOrientation();
        ScreenOrientation device = DeviceOrientation();
        if (screen == ScreenOrientation::LandscapeLeft && IsUpright(device)) {
            SetOrientation(ScreenOrientation::Portrait, true);
            co_await engine::WaitSeconds{3};
            co_await engine::NextFrame{};
        } else if (screen == ScreenOrientation::Portrait && IsLandscape(device)) {
            SetOrientation(ScreenOrientation::LandscapeLeft, true);
            co_await engine::WaitSeconds{3};
            co_await engine::NextFrame{};
        } else {
            co_await engine::NextFrame{};
        }
    }
}
