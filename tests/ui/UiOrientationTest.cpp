// Screen orientation: the option's cycle with its labels and layouts, automatic rotation
// following the device, and the card sizes and spacings that landscape enlarges.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/Graphics.h"
#include "flow/Game.h"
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
    // The order is fixed: the CardsStack entries, the FinalStack entries, then the opened and the
    // closed stack. Sizes() depends on it, because its results are compared index by index. The
    // pointers are borrowed from the references, so the list is built again at each call.
    std::vector<CardsStack*> piles;
    for (auto& p : CardsStack::Instance) piles.push_back(p.Get());
    for (auto& p : FinalStack::Instance) piles.push_back(p.Get());
    piles.push_back(OpenedStack::Instance.Get());
    piles.push_back(ClosedStack::Instance.Get());
    return piles;
}

// Expects each pile exactly at the position it stores for the given shape, with no tolerance. The
// left hand has no stored positions of its own here: the expected x is negated, so a pile stored
// at x = 300 must stand at -300 with the same y.
bool LaidOut(bool landscape, bool leftHand = false) {
    for (CardsStack* pile : Piles()) {
        engine::Vec2 want = landscape ? pile->rectPositionAlbum : pile->rectPositionPortrait;
        if (leftHand) want.x = -want.x;
        engine::Vec2 at = pile->Rect->AnchoredPosition();
        if (at.x != want.x || at.y != want.y) return false;
    }
    return true;
}

// Every card lies where its pile puts it (after the slides have ended).
bool CardsInPlace() {
    // With no cards in the list the loop does not run and the answer is true, so deal before
    // asking.
    for (auto& ref : Card::cards) {
        Card* card = ref.Get();
        // An empty reference or a card that belongs to no pile counts as out of place, and the
        // test stops there because the next line needs both.
        if (!card || !card->cardsStack()) return false;
        engine::Vec2 at = card->Object()->AnchoredPosition(), want = card->cardsStack()->GetCardPositionInStack(card);
        // Each axis may be off by a hundredth of a unit, unlike the exact match in LaidOut(),
        // since the wanted place is worked out from the card's position in the pile.
        if (std::abs(at.x - want.x) > 0.01f || std::abs(at.y - want.y) > 0.01f) return false;
    }
    return true;
}

// The box an object covers on the table: its place, its size at its scale.
struct Box {
    float left, right, bottom, top;
    // The world position is taken as the middle of the object, so half of the scaled size goes to
    // each side: a width of 100 at scale 1.4 around x = 0 spans -70 to 70. Only the object's own
    // scale is counted, not a parent's. The box is a snapshot and does not follow the object
    // afterwards.
    explicit Box(const engine::SceneObject* o) {
        engine::Vec3 at = o->WorldPosition();
        engine::Vec2 size = o->Size();
        float w = size.x * o->LocalScale().x / 2, h = size.y * o->LocalScale().y / 2;
        left = at.x - w, right = at.x + w, bottom = at.y - h, top = at.y + h;
    }
    // The comparisons are strict, so boxes that only share an edge do not overlap.
    bool Overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

// What landscape enlarges: the three spacings and the scale of every pile, glow and card.
std::vector<float> Sizes() {
    // The values come in a fixed order: spacings, piles, glows, cards. Two snapshots can be
    // matched by index only if the same cards are on the table for both. One axis stands for each
    // scale, y for the glows and x for the rest.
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
    // The hook is static and outlives the test, so it is emptied here; otherwise a later test
    // would still reshape its window through it.
    void TearDown() override {
        Settings::applyScreenOrientation = {};
        UiFixture::TearDown();
    }
    // The window's shape is the only sign of how the device is held. The hook calls this when an
    // option is applied, and the tests call it directly to play the part of a player turning the
    // device. The hook passes true for LandscapeLeft alone, so LandscapeRight gives an upright
    // window too.
    static void TurnDevice(bool sideways) {
        if (sideways)
            engine::Canvas::Main()->SetScreenSize(1920, 1080);
        else
            engine::Canvas::Main()->SetScreenSize(1080, 1920);
    }
    // The settings menu is opened before each press because a switch closes it. One press moves
    // the option one step, so from the starting portrait one press gives landscape, two give
    // automatic and three come back to portrait.
    void PressOrientation() {
        UI::ShowMenu(UI::Menu::Settings);
        Press("OrientationButton");
    }
    std::string Label() const { return settings->orientationText->GetText(); }
    // Looks at the coroutine rather than the option, so a checker that outlived automatic mode
    // would be noticed.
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
    // The steps follow the cycle from portrait and must stay in this order. Automatic mode still
    // expects the landscape layout: the press before it left the window at 1920 by 1080, so the
    // device counts as sideways and there is nothing to turn.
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
    // The third press applied portrait through the hook, so the window is 1080 wide again instead
    // of 1920.
    EXPECT_EQ(engine::Canvas::Main()->PixelWidth(), 1080);
}

TEST_F(UiOrientationTest, AutomaticModeFollowsTheDeviceWithAPauseAfterEachTurn) {
    PressOrientation();
    PressOrientation();
    ASSERT_EQ(settings->screenOrientation, O::AutoRotation);
    // The landscape step on the way to automatic mode left the window sideways, so this is a real
    // turn. No turn came before it in this mode, so it is answered within two frames, without the
    // pause.
    TurnDevice(false);
    Frames(2);
    EXPECT_TRUE(LaidOut(false));
    EXPECT_EQ(Settings::CurrentOrientation(), O::Portrait);
    EXPECT_EQ(settings->screenOrientation, O::AutoRotation);
    // Turned back at once: nothing moves until the three seconds are over.
    TurnDevice(true);
    // Two and a half seconds after the first turn is still inside the pause; one more second makes
    // three and a half, which is past it.
    Seconds(2.5f);
    EXPECT_TRUE(LaidOut(false));
    Seconds(1);
    EXPECT_TRUE(LaidOut(true));

    // Leaving automatic mode for portrait ends it: the device turned sideways changes nothing.
    PressOrientation();
    // This press also makes the window upright, so the next call turns it for real. Four seconds
    // are longer than the pause, so a checker still running would have had time to answer.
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
    // The distance from the column's own place to its top card, negative because the cards run
    // downwards. Being relative, it changes with the spacing but not when the whole column moves
    // to another layout.
    auto fan = [column, top] {
        return top->Object()->AnchoredPosition().y - column->Rect->AnchoredPosition().y;
    };
    const float fanBefore = fan();
    ASSERT_LT(fanBefore, 0);
    const std::vector<float> before = Sizes();
    // Landscape is set twice to show that the factor is applied once: a second multiplication
    // would give 1.4 * 1.4 = 1.96 times the starting sizes. The isCardsSizeIncreased flag records
    // that the enlarged state is on.
    settings->SetOrientation(O::LandscapeLeft);
    settings->SetOrientation(O::LandscapeLeft);
    Frames(1);
    std::vector<float> landscape = Sizes();
    // The loops below index both lists together, so a differing length has to end the test first.
    ASSERT_EQ(landscape.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(landscape[i], before[i] * 1.4f, 1e-4f) << i;
    EXPECT_TRUE(settings->isCardsSizeIncreased);
    // The cards follow their piles at the new spacing.
    EXPECT_NEAR(fan(), fanBefore * 1.4f, 1e-2f);

    settings->SetOrientation(O::Portrait);
    Frames(1);
    std::vector<float> after = Sizes();
    // Portrait has to bring back the starting values themselves: a spacing of 50 goes to 70 and
    // then to 50 again. The tolerance leaves room only for rounding.
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(after[i], before[i], 1e-5f) << i;
    EXPECT_FALSE(settings->isCardsSizeIncreased);
    EXPECT_TRUE(LaidOut(false));
    EXPECT_NEAR(fan(), fanBefore, 1e-2f);
}

TEST_F(UiOrientationTest, TheLeftHandTableStaysMirroredThroughEveryOrientation) {
    Deal(3);
    Game::Instance()->SwitchHandMode();
    // Checked with no frame in between: the piles are mirrored within the call itself, while the
    // cards may still be sliding.
    ASSERT_TRUE(LaidOut(false, true));
    struct Turn {
        const char* what;
        std::function<void()> turn;
        bool landscape;
    };
    // The turns run in order and each starts from the state the last one left, so they cannot be
    // reordered or run alone.
    const Turn turns[] = {
        {"landscape", [this] { PressOrientation(); }, true},
        {"automatic, the device upright", [this] {
             // The window is still sideways from the landscape step when automatic mode starts, so
             // the turn that follows is one the checker has to notice.
             PressOrientation();
             TurnDevice(false);
         }, false},
        {"automatic, the device sideways", [] { TurnDevice(true); }, true},
        {"portrait", [this] { PressOrientation(); }, false},
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.what);
        t.turn();
        // Longer than the three-second pause, so the device's next turn is not held back by this
        // one, and long enough for the cards' slides to end before CardsInPlace() looks.
        Seconds(3.5f);
        EXPECT_TRUE(Game::Instance()->IsLeftHandMode());
        EXPECT_TRUE(LaidOut(t.landscape, true));
        EXPECT_TRUE(CardsInPlace());
    }
    // And the switch still works the right way round.
    Game::Instance()->SwitchHandMode();
    Seconds(0.5f);
    EXPECT_TRUE(LaidOut(false, false));
    EXPECT_TRUE(CardsInPlace());
}

TEST_F(UiOrientationTest, InAutomaticModeTheWasteFanCoversNoOtherPile) {
    Settings::Instance()->SetIsDrawThree(true);
    Deal(3);
    // From here on the table is the mirrored left-hand one, and the fan is checked in that layout.
    Game::Instance()->SwitchHandMode();
    PressOrientation();
    PressOrientation();
    ASSERT_EQ(settings->screenOrientation, O::AutoRotation);
    // Upright comes first because the landscape press left the window sideways; each pass is
    // therefore a real turn. The wait of 3.5 seconds in each pass outlasts the pause before the
    // next.
    for (bool sideways : {false, true, false}) {
        SCOPED_TRACE(sideways ? "sideways" : "upright");
        TurnDevice(sideways);
        Seconds(3.5f);
        ClosedStack::Instance->GetLastCard()->CardClicked();  // a fan of three
        Seconds(0.5f);
        // Each pass draws three more, so the waste holds 3, 6 and then 9 cards. The stock of a
        // fresh deal has 24, enough for all three passes.
        ASSERT_EQ(OpenedStack::Instance->cards.size() % 3, 0u);
        // Built again in each pass, after the turn and the draw, because a Box keeps the place and
        // scale it was made with. The column's cards get boxes of their own, since they hang below
        // the column's place.
        std::vector<Box> others = {Box(FinalStack::Instance[3]->Object()), Box(CardsStack::Instance[6]->Object())};
        for (Card* card : CardsStack::Instance[6]->cards) others.push_back(Box(card->Object()));
        const std::vector<Card*>& waste = OpenedStack::Instance->cards;
        // The last three entries are the newest draw, the ones fanned out on top of the waste.
        for (std::size_t i = waste.size() - 3; i < waste.size(); ++i)
            for (const Box& other : others) EXPECT_FALSE(Box(waste[i]->Object()).Overlaps(other)) << i;
    }
}

TEST_F(UiOrientationTest, AutomaticRotationGoesOnThroughANewGame) {
    PressOrientation();
    PressOrientation();
    TurnDevice(false);
    // Waits out the pause of the first turn, so that the turn after the new deal can be answered
    // within the single second given to it.
    Seconds(3.5f);
    ASSERT_TRUE(LaidOut(false));
    Deal(4);
    TurnDevice(true);
    Seconds(1);
    EXPECT_TRUE(CheckerRunning());
    EXPECT_TRUE(LaidOut(true));
    EXPECT_TRUE(CardsInPlace());
    EXPECT_EQ(settings->screenOrientation, O::AutoRotation);
}

TEST_F(UiOrientationTest, ATurnDuringTheDealLeavesEveryCardInPlaceAndTheStockDrawing) {
    struct Case {
        const char* what;
        std::function<void()> before, turn;
        bool landscape;
    };
    // The second case builds on the first: that one ends in landscape, so a single press in its
    // "before" step selects automatic mode with the window still sideways. Turning it upright
    // during the deal is then a real change.
    const Case cases[] = {
        {"the option: portrait to landscape", [] {}, [this] { PressOrientation(); }, true},
        {"automatic: the window turned upright", [this] { PressOrientation(); }, [] { TurnDevice(false); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        Game* game = Game::Instance();
        // The random deal is forced for this one start and the usual kind is put back straight
        // after the call.
        game->forcedDeal = Game::DealKind::Random;
        game->StartGame(8, false, false, false);
        game->forcedDeal = Game::DealKind::ByShare;
        // Stops in the middle of the deal; the assertion on "spawning" makes sure that the turn
        // really interrupts it. The three seconds after the turn let the deal finish.
        Seconds(0.4f);
        ASSERT_TRUE(game->spawning);
        c.turn();
        Seconds(3);
        ASSERT_FALSE(game->spawning);
        EXPECT_TRUE(LaidOut(c.landscape));
        EXPECT_TRUE(CardsInPlace());
        // The seventh column's face-down cards lie in their column, not under the sixth's.
        for (Card* card : CardsStack::Instance[6]->cards)
            EXPECT_EQ(card->Object()->AnchoredPosition().x, CardsStack::Instance[6]->Rect->AnchoredPosition().x);
        // A tap where the stock shows draws from it.
        const std::size_t stock = ClosedStack::Instance->cards.size();
        // The last card of the stock is the one on top. Its place on the table is turned into
        // screen pixels, so the tap goes through the real input path and meets whatever lies
        // there, instead of calling the card directly.
        engine::Vec3 at = ClosedStack::Instance->GetLastCard()->Object()->WorldPosition();
        engine::Vec2 screen = engine::Canvas::Main()->WorldToScreen({at.x, at.y});
        scene.GetInput().PushMove(screen);
        scene.GetInput().PushDown(screen);
        // A frame passes between press and release, so that the input handles them as two separate
        // events.
        Frames(1);
        scene.GetInput().PushUp(screen);
        Seconds(0.5f);
        // Three cards or one leave the stock, according to the option in force.
        EXPECT_EQ(ClosedStack::Instance->cards.size(), stock - (Settings::DrawThreeOption() ? 3 : 1));
    }
}

TEST_F(UiOrientationTest, LandscapeRightGivesThePortraitLayout) {
    Deal(5);
    const std::vector<float> portrait = Sizes();
    // Landscape left comes first so that there is an enlargement to undo: without undoing it, the
    // sizes below would stay at 1.4 times their portrait values.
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
