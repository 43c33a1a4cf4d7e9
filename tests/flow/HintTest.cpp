// Hints: the search order, the no-move cases, the shadow over a run, the blinks, the ghost
// card of trace mode and the idle timer's one hint per idle period.
#include <gtest/gtest.h>

#include "table/Constants.h"
#include "tests/flow/EndTableFixture.h"
#include "fx/Prefabs.h"

namespace flowtest {
namespace {

using HintTest = EndTableFixture;

// A table with the settings it is played under, and what one hint must show. The last three fields
// have defaults, so a row names them only where the draw mode, Vegas rules or earlier turns of the
// stock matter.
struct SearchCase {
    const char* name;
    Table table;
    std::string shadowOn;  // "" for no shadow
    bool message;          // the no-move message fades in
    int creatingLines;     // "Hint Shadow creating"
    bool drawThree = false;
    bool vegas = false;
    int stockTurns = 0;
};

// GoogleTest finds this by the argument's type and prints the case name in place of the raw bytes.
void PrintTo(const SearchCase& c, std::ostream* out) { *out << c.name; }

// Kings at the bottom of their columns offer nothing: a table that moves nowhere.
const std::array<std::string, 7> STUCK = {"KS", "KH", "", "", "", "", ""};

// Most rows offer a rival move that must lose. An Ace on the waste goes before the Ace of Clubs in
// column 0, and so does the Nine of Hearts that fits the Ten of Spades. A King that heads its
// column stays, but one lying on a face-down card moves. For a run the shadow lies on its top
// card: 9H 8S 7D is marked at 7D. In Vegas with draw three the stock is offered after one turn and
// no more after two.
const SearchCase SEARCH_CASES[] = {
    {"WasteAceBeforeAnyColumn", {{"AC", "KD", "QS", "", "", "", ""}, {}, "5D AH", ""}, "AH", false, 1},
    {"WasteToColumnBeforeColumns", {{"TS", "AC", "", "", "", "", ""}, {}, "9H", ""}, "9H", false, 1},
    {"ColumnToFoundationFirstAndUnlogged",
     {{"KS", "#2D 8D", "#5H 3H 2C", "4S", "JD", "#6C 6H", "KH"}, {"AC", "", "", ""}, "", ""},
     "2C",
     false,
     0},
    {"KingAtTheBottomStays", {{"KS QH", "", "", "", "", "", ""}, {}, "", "#3D"}, "3D", false, 1},
    {"KingOnAFaceDownCardMoves", {{"#2D KS QH", "", "", "", "", "", ""}, {}, "", "#3D"}, "QH", false, 1},
    {"RunToAnotherColumn", {{"#5C 9H 8S 7D", "TC", "", "", "", "", ""}, {}, "", ""}, "7D", false, 1},
    {"NoMoveDrawFromTheStock", {STUCK, {}, "", "#3D #4D"}, "4D", false, 1},
    {"NoMoveTurnTheWasteOver", {STUCK, {}, "3D", ""}, "stock", true, 1},
    {"NoMoveNothingLeft", {STUCK, {}, "", ""}, "", false, 1},
    {"VegasDrawOneHasNoStockToOffer", {STUCK, {}, "", "#3D"}, "", true, 1, false, true},
    {"VegasDrawThreeAfterTwoTurns", {STUCK, {}, "3D", "#4D"}, "", true, 1, true, true, 2},
    {"VegasDrawThreeWithATurnLeft", {STUCK, {}, "3D", "#4D"}, "4D", false, 1, true, true, 1},
};

class HintSearchTest : public EndTableFixture, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(HintSearchTest, ShowsTheFirstUsefulMove) {
    const SearchCase& c = GetParam();
    LayOut(c.table, c.drawThree, c.vegas);
    // Set after laying, so that clearing the table cannot overwrite it.
    Stock()->cardsReturnedCounter = c.stockTurns;
    game->Hint(false);
    // Long enough for the no-move message to pass half its fade, and short enough that the shadow
    // is still there.
    Seconds(0.6f);
    EXPECT_EQ(ShadowOn(), c.shadowOn);
    EXPECT_EQ(NoMoveAlpha() > 0.5f, c.message) << NoMoveAlpha();
    EXPECT_EQ(LogCount("Hint Shadow creating"), c.creatingLines);
    // A hint only points: nothing moved.
    EXPECT_EQ(Game::Steps(), 0);
}

// The case names become parts of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Hint, HintSearchTest, ::testing::ValuesIn(SEARCH_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HintTest, RunShadowCoversTheWholeRun) {
    LayOut({{"#5C 9H 8S 7D", "TC", "", "", "", "", ""}, {}, "", ""});
    engine::SceneObject* plain = scene.CreateObject("Plain");
    // A shadow straight from the prefab gives the height for one card, against which the stretched
    // one is measured.
    float templateHeight = Prefabs::Instance()->hintShadowPrefab(plain)->Size().y;
    game->Hint(false);
    engine::SceneObject* shadow = Game::hintShadow.Get();
    ASSERT_NE(shadow, nullptr);
    engine::Vec3 top = CardOf("7D")->Object()->WorldPosition(),
                 root = CardOf("9H")->Object()->WorldPosition();
    EXPECT_FLOAT_EQ(shadow->WorldPosition().x, top.x);
    EXPECT_FLOAT_EQ(shadow->WorldPosition().y, (top.y + root.y) / 2);
    // The height below is written for a scale of 1; with another factor the test stops here.
    ASSERT_EQ(Constants::SCREEN_SCALE_FACTOR, 1.f);
    // Three cards have two gaps between them, each 1.2 * 50 = 60, so the shadow is 120 taller than
    // the template.
    EXPECT_FLOAT_EQ(shadow->Size().y, templateHeight + 2 * 1.2f * 50);
}

// The checks fall at 0.5, 2.5, 9.5 and 10.3 seconds: half faded in, fully lit, still there near
// the end of the second blink, and gone.
TEST_F(HintTest, ShadowBlinksTwiceThenGoes) {
    LayOut({STUCK, {}, "", "#3D"});
    game->Hint(false);
    auto* light = Game::hintShadow->GetComponent<engine::Image>();
    Seconds(0.5f);
    EXPECT_GT(light->GetColor().a, 0.3f);
    EXPECT_LT(light->GetColor().a, 0.7f);
    Seconds(2);  // in the pause, lit
    EXPECT_GT(light->GetColor().a, 0.95f);
    Seconds(7);  // the second blink is fading out
    ASSERT_TRUE(Game::hintShadow);
    Seconds(0.8f);
    EXPECT_FALSE(Game::hintShadow);
}

TEST_F(HintTest, ANewerHintReplacesTheShadow) {
    LayOut({STUCK, {}, "", "#3D"});
    game->Hint(false);
    // A Ref turns empty when its object is destroyed, so the check below shows that the old shadow
    // is gone and not merely forgotten.
    engine::Ref<engine::SceneObject> first = Game::hintShadow;
    game->Hint(false);
    EXPECT_FALSE(first);
    EXPECT_TRUE(Game::hintShadow);
}

struct StateCase {
    Game::State state;
    bool shadow;
    int creatingLines;
};

// Outside play the search still runs and logs its line but leaves no shadow. During auto-finish it
// does not even start, so the line is missing too.
TEST_F(HintTest, ShadowOnlyWhileInPlayAndNoSearchWhileFinishing) {
    const StateCase cases[] = {
        {Game::State::Game, true, 1},  {Game::State::Start, false, 1},          {Game::State::Win, false, 1},
        {Game::State::Loss, false, 1}, {Game::State::Autocompleting, false, 0},
    };
    for (const StateCase& c : cases) {
        LayOut({STUCK, {}, "", "#3D"});
        Game::state = c.state;
        game->Hint(false);
        EXPECT_EQ(bool(Game::hintShadow), c.shadow) << int(c.state);
        EXPECT_EQ(LogCount("Hint Shadow creating"), c.creatingLines) << int(c.state);
    }
}

TEST_F(HintTest, TraceFliesAGhostToTheTargetAndLeavesTheCard) {
    LayOut({{"TS", "", "", "", "", "", ""}, {}, "9H", ""});
    Card* nine = CardOf("9H");
    // Index 0 is the Ten of Spades; index 1 is the place the Nine would take on it.
    engine::Vec2 target = Column(0)->GetCardPositionAtIndex(1);
    game->Hint(true);
    engine::Ref<engine::SceneObject> ghost(game->Object()->Find("HintGhost"));
    ASSERT_TRUE(ghost);
    Card* copy = ghost->GetComponent<Card>();
    ASSERT_NE(copy, nullptr);
    // The copy has the look of the card, but its Card component is switched off.
    EXPECT_FALSE(copy->Enabled());
    EXPECT_EQ(copy->image->GetSprite(), nine->image->GetSprite());
    game->Hint(true);  // one ghost at a time
    int ghosts = 0;
    for (engine::SceneObject* child : game->Object()->Children()) ghosts += child->Name() == "HintGhost";
    EXPECT_EQ(ghosts, 1);
    engine::Vec2 last;
    // At most 120 frames, two seconds, so a ghost that never lands fails the checks below and does
    // not hang the test. The position is read before each frame, so the last one kept is where the
    // ghost was just before it went.
    for (int i = 0; i < 120 && ghost; ++i) {
        EXPECT_TRUE(game->isHinting);
        last = ghost->AnchoredPosition();
        Frames(1);
    }
    EXPECT_EQ(last, target);
    EXPECT_FALSE(ghost);
    EXPECT_FALSE(game->isHinting);
    // Only the copy flew: the card, its pile and the registry are as they were.
    EXPECT_EQ(nine->cardsStack(), Waste());
    EXPECT_EQ(Card::cards[std::size_t(nine->cardData.idInDeck)].Get(), nine);
    EXPECT_FALSE(Game::hintShadow);
}

TEST_F(HintTest, ANewGameEndsAFlyingGhost) {
    LayOut({{"TS", "", "", "", "", "", ""}, {}, "9H", ""});
    game->Hint(true);
    // The deal starts while the ghost is in the air and must remove it and clear the flag.
    Deal(3);
    EXPECT_FALSE(game->isHinting);
    EXPECT_EQ(game->Object()->Find("HintGhost"), nullptr);
}

TEST_F(HintTest, OneHintPerIdlePeriod) {
    LayOut({{"TS", "", "", "", "", "", ""}, {}, "9H", "#3D"});
    game->StartHintTimer();
    EXPECT_EQ(LogCount("StartHintTimer"), 1);
    // 9.9 seconds are 594 frames and 0.2 more are 12, so the hint has to come between 594 and 606
    // frames, around the tenth second.
    Seconds(9.9f);
    EXPECT_EQ(LogCount("Auto Hint"), 0);
    Seconds(0.2f);
    EXPECT_EQ(LogCount("Auto Hint"), 1);
    EXPECT_EQ(ShadowOn(), "9H");
    // Three more idle periods would fit in here, yet the count stays at one.
    Seconds(30);
    EXPECT_EQ(LogCount("Auto Hint"), 1);
    // The timer has ended but counts as started: starting it again does nothing.
    game->StartHintTimer();
    EXPECT_EQ(LogCount("hintTimer is already started"), 1);
    Seconds(11);
    EXPECT_EQ(LogCount("Auto Hint"), 1);
    // A move starts a new idle period.
    CardOf("9H")->CardClicked();
    // Counted from the tap that plays the Nine onto the Ten, and not from the first start of the
    // timer.
    Seconds(9.9f);
    EXPECT_EQ(LogCount("Auto Hint"), 1);
    Seconds(0.2f);
    EXPECT_EQ(LogCount("Auto Hint"), 2);
}

TEST_F(HintTest, StoppedTimerGivesNoHint) {
    LayOut({STUCK, {}, "", "#3D"});
    game->StartHintTimer();
    Seconds(5);
    game->StopHintTimer();
    EXPECT_FALSE(game->isHintTimerWorking);
    // Passes the point where the stopped timer would have given its hint, five seconds after the
    // stop.
    Seconds(20);
    EXPECT_EQ(LogCount("Auto Hint"), 0);
    // Starts the timer again after a stop, with the full ten seconds to run: the five already
    // waited do not count.
    game->RefreshTimeToHint();
    Seconds(10.1f);
    EXPECT_EQ(LogCount("Auto Hint"), 1);
}

}  // namespace
}  // namespace flowtest
