// Screen orientation: the option's cycle with its labels and layouts, automatic rotation
// following the device, and the card sizes and spacings that landscape enlarges.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/Graphics.h"
#include "fx/CoroutinesManager.h"
#include "table/Card.h"
#include "table/ClosedStack.h"
#include "table/Constants.h"
#include "table/FinalStack.h"
#include "table/OpenedStack.h"
#include "ui/Settings.h"

namespace uitest {
namespace {

using O = ScreenOrientation;

// Every pile, in one list.
std::vector<CardsStack*> Piles() {
    std::vector<CardsStack*> piles;
    for (auto& p : CardsStack::Instance) piles.push_back(p.Get());
    for (auto& p : FinalStack::Instance) piles.push_back(p.Get());
    piles.push_back(OpenedStack::Instance.Get());
    piles.push_back(ClosedStack::Instance.Get());
    return piles;
}

bool LaidOut(bool landscape) {
    for (CardsStack* pile : Piles()) {
        engine::Vec2 want = landscape ? pile->rectPositionAlbum : pile->rectPositionPortrait;
        engine::Vec2 at = pile->Rect->AnchoredPosition();
        if (at.x != want.x || at.y != want.y) return false;
    }
    return true;
}

// What landscape enlarges: the three spacings and the scale of every pile, glow and card.
std::vector<float> Sizes() {
    std::vector<float> sizes = {Constants::CARDS_STACK_POSITION_DELTA_HORIZONTAL,
                                Constants::CARDS_STACK_POSITION_DELTA_VERTICAL,
                                Constants::CARDS_STACK_POSITION_DELTA_VERTICAL_CLOSED};
    for (CardsStack* pile : Piles()) sizes.push_back(pile->Rect->LocalScale().x);
    for (auto& f : FinalStack::Instance) sizes.push_back(f->particleSystem->Object()->LocalScale().y);
    for (auto& card : Card::cards) sizes.push_back(card->Object()->LocalScale().x);
    return sizes;
}

class UiOrientationTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        settings = Settings::Instance();
        // The desktop's rule: the window is the device, and choosing an orientation gives
        // the window its shape.
        Settings::applyScreenOrientation = [](O o) { TurnDevice(o == O::LandscapeLeft); };
    }
    void TearDown() override {
        Settings::applyScreenOrientation = {};
        UiFixture::TearDown();
    }
    static void TurnDevice(bool sideways) {
        if (sideways)
            engine::Canvas::Main()->SetScreenSize(1920, 1080);
        else
            engine::Canvas::Main()->SetScreenSize(1080, 1920);
    }
    void PressOrientation() {
        UI::ShowMenu(UI::Menu::Settings);
        Press("OrientationButton");
    }
    std::string Label() const { return settings->orientationText->GetText(); }
    bool CheckerRunning() const {
        return CoroutinesManager::IsRunning(CoroutinesManager::Instance()->orientationChecker);
    }
    Settings* settings = nullptr;
};

TEST_F(UiOrientationTest, TheButtonCyclesLandscapeAutomaticPortraitWithItsLabelsAndLayouts) {
    EXPECT_EQ(Label(), "Orientation: Portrait");
    ASSERT_TRUE(LaidOut(false));
    struct Step {
        const char* label;
        O option;
        bool landscape;
        bool checker;
    };
    const Step steps[] = {{"Orientation: Landscape", O::LandscapeLeft, true, false},
                          {"Orientation: Autorotation", O::AutoRotation, true, true},
                          {"Orientation: Portrait", O::Portrait, false, false}};
    for (const Step& step : steps) {
        PressOrientation();
        Frames(2);
        EXPECT_EQ(Label(), step.label);
        EXPECT_EQ(settings->screenOrientation, step.option);
        EXPECT_TRUE(LaidOut(step.landscape)) << step.label;
        EXPECT_EQ(Settings::CurrentOrientation(), step.landscape ? O::LandscapeLeft : O::Portrait)
            << step.label;
        EXPECT_EQ(CheckerRunning(), step.checker) << step.label;
        EXPECT_EQ(UI::menuCurrent, UI::Menu::Game) << "the switch closes the options";
    }
    EXPECT_EQ(engine::Canvas::Main()->PixelWidth(), 1080);
}

TEST_F(UiOrientationTest, AutomaticModeFollowsTheDeviceWithAPauseAfterEachTurn) {
    PressOrientation();
    PressOrientation();
    ASSERT_EQ(settings->screenOrientation, O::AutoRotation);
    TurnDevice(false);
    Frames(2);
    EXPECT_TRUE(LaidOut(false));
    EXPECT_EQ(Settings::CurrentOrientation(), O::Portrait);
    EXPECT_EQ(settings->screenOrientation, O::AutoRotation);
    // Turned back at once: nothing moves until the three seconds are over.
    TurnDevice(true);
    Seconds(2.5f);
    EXPECT_TRUE(LaidOut(false));
    Seconds(1);
    EXPECT_TRUE(LaidOut(true));

    // Leaving automatic mode for portrait ends it: the device turned sideways changes nothing.
    PressOrientation();
    ASSERT_EQ(settings->screenOrientation, O::Portrait);
    TurnDevice(true);
    Seconds(4);
    EXPECT_TRUE(LaidOut(false));
    EXPECT_FALSE(CheckerRunning());
}

TEST_F(UiOrientationTest, LandscapeEnlargesOnceAndPortraitRestoresEverySizeAndSpacing) {
    Deal(12);
    CardsStack* column = CardsStack::Instance[6].Get();
    Card* top = column->cards.back();
    auto fan = [column, top] {
        return top->Object()->AnchoredPosition().y - column->Rect->AnchoredPosition().y;
    };
    const float fanBefore = fan();
    ASSERT_LT(fanBefore, 0);
    const std::vector<float> before = Sizes();
    settings->SetOrientation(O::LandscapeLeft);
    settings->SetOrientation(O::LandscapeLeft);
    Frames(1);
    std::vector<float> landscape = Sizes();
    ASSERT_EQ(landscape.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(landscape[i], before[i] * 1.4f, 1e-4f) << i;
    EXPECT_TRUE(settings->isCardsSizeIncreased);
    // The cards follow their piles at the new spacing.
    EXPECT_NEAR(fan(), fanBefore * 1.4f, 1e-2f);

    settings->SetOrientation(O::Portrait);
    Frames(1);
    std::vector<float> after = Sizes();
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(after[i], before[i], 1e-5f) << i;
    EXPECT_FALSE(settings->isCardsSizeIncreased);
    EXPECT_TRUE(LaidOut(false));
    EXPECT_NEAR(fan(), fanBefore, 1e-2f);
}

TEST_F(UiOrientationTest, LandscapeRightGivesThePortraitLayout) {
    Deal(5);
    const std::vector<float> portrait = Sizes();
    settings->SetOrientation(O::LandscapeLeft);
    settings->SetOrientation(O::LandscapeRight);
    Frames(1);
    EXPECT_EQ(Settings::CurrentOrientation(), O::Portrait);
    EXPECT_TRUE(LaidOut(false));
    EXPECT_EQ(engine::Canvas::Main()->PixelWidth(), 1080);
    std::vector<float> after = Sizes();
    for (std::size_t i = 0; i < portrait.size(); ++i) EXPECT_NEAR(after[i], portrait[i], 1e-5f) << i;
}

}  // namespace
}  // namespace uitest
