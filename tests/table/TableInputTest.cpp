// Presses on cards: when a press is a tap and when a drag, where a tap sends a card, where
// a drop lands, the second finger, and the presses the table refuses.
#include <functional>

#include <gtest/gtest.h>

#include "flow/GameLogic.h"
#include "table/Step.h"
#include "tests/table/TableFixture.h"
#include "ui/UI.h"

using engine::Vec2;

namespace tabletest {
namespace {

using TableInputTest = TableFixture;

// Pile codes for hand-made tables: 0-6 the columns, 10-13 the foundations.
constexpr int F0 = 10;
// Code 2 is the third column and 12 the third foundation. Codes 7 to 9 and -1 name no pile, so a
// caller that uses -1 as a mark must test for it first. The cast gives both branches one pointer
// type.
CardsStack* PileOf(int code) {
    return code >= F0 ? static_cast<CardsStack*>(FinalStack::Instance[std::size_t(code - F0)].Get())
                      : CardsStack::Instance[std::size_t(code)].Get();
}

// The two distances stand on either side of the limit: 40 pixels is still a tap, 41 is a drag.
// Each row checks both outcomes, that the expected one happened once and that the other didn't
// happen at all.
TEST_F(TableInputTest, PressIsATapUpToFortyPixelsAndADragBeyond) {
    const struct {
        float distance;
        bool drag;
    } cases[] = {{40, false}, {41, true}};
    // Each row starts from a new table, and Ready empties the log and sounds, so the counts below
    // belong to one press.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        ClearTable();
        Card* card = Put("5C", Column(0));  // nothing takes it: a tap shakes it
        Ready();
        Vec2 p = ScreenPoint(card);
        Press(p);
        MovePointer(p + Vec2{c.distance, 0});
        // If only the final distance mattered, the 41-pixel row would end as a tap here.
        MovePointer(p);  // back where it started: only the distance ever reached counts
        Seconds(2);      // however long the press lasts
        Release();
        EXPECT_EQ(LogCount("Start Drag"), c.drag ? 1 : 0);
        EXPECT_EQ(LogCount("End Drag"), c.drag ? 1 : 0);
        EXPECT_EQ(LogCount("CardClicked"), c.drag ? 0 : 1);
        EXPECT_EQ(SoundCount("NoMove"), c.drag ? 0 : 1);
        Settle();
        // Both rows end at home, the tapped card after its shake and the dragged one after sliding
        // back, so an exact comparison needs the Settle before it.
        EXPECT_EQ(At(card), Column(0)->Position());
        EXPECT_FALSE(card->isPointerDown);
        EXPECT_FALSE(card->isDrugging);
    }
}

// Offsets are measured from the press, not from the point where the drag was recognised. In the
// first row the drag begins at 41 pixels, and the card must then lie the full 41 pixels away, not
// 1.
TEST_F(TableInputTest, ADraggedCardStaysUnderTheFingerFromTheStartOfTheDrag) {
    // However the finger leaves the press (fast or slow, in any direction), the card and the
    // cards on it keep their offset from it for the whole drag.
    const struct {
        const char* what;
        std::vector<Vec2> moves;  // screen pixels from the press, one frame each
    } cases[] = {{"slowly to the right", {{20, 0}, {41, 0}, {120, 0}, {300, -80}}},
                 {"in one jump", {{260, 0}, {300, 200}}},
                 {"up and to the left", {{-30, -30}, {-60, -90}, {-200, -400}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearTable();
        Put("9S", Column(1), false);
        Card* card = Put("5C", Column(1));
        Card* above = Put("4H", Column(1));
        Ready();
        // All of these are read before the press, while nothing has moved. The upper card is
        // followed by its world position, which stays comparable whatever its parent is during the
        // drag.
        const Vec2 press = ScreenPoint(card), start = At(card), aboveStart = above->Object()->WorldPosition().XY();
        const float scale = engine::Canvas::Main()->ScaleFactor();
        Press(press);
        for (Vec2 move : c.moves) {
            MovePointer(press + move);
            // Moves that haven't passed the limit yet, such as the first 20 pixels, leave nothing
            // to compare.
            if (!card->isDrugging) continue;
            const Vec2 expected = start + Vec2{move.x / scale, -move.y / scale};
            EXPECT_NEAR(At(card).x, expected.x, 0.01f);
            EXPECT_NEAR(At(card).y, expected.y, 0.01f);
            const Vec2 aboveNow = above->Object()->WorldPosition().XY();
            EXPECT_NEAR(aboveNow.x - aboveStart.x, expected.x - start.x, 0.01f);
            EXPECT_NEAR(aboveNow.y - aboveStart.y, expected.y - start.y, 0.01f);
        }
        // Without this the test would pass even if no drag ever began, since the loop would have
        // skipped every move.
        EXPECT_TRUE(card->isDrugging);
        Release();
        Settle();
        // Index 1, because the face-down 9S holds index 0.
        EXPECT_EQ(At(card), Column(1)->GetCardPositionAtIndex(1));  // nothing took it: back home
    }
}

TEST_F(TableInputTest, OnAResizedScreenADraggedCardStillStaysUnderTheFinger) {
    // The window made smaller (or a device turned): fewer pixels per table unit.
    engine::Canvas::Main()->SetScreenSize(540, 960);
    // A frame runs at the new size before the table is laid and the scale is read.
    Frames(1);
    ClearTable();
    Card* card = Put("5C", Column(1));
    Ready();
    const Vec2 press = ScreenPoint(card), start = At(card);
    const float scale = engine::Canvas::Main()->ScaleFactor();
    ASSERT_FLOAT_EQ(scale, 0.5f);
    Press(press);
    // Only takes the pointer past the drag limit; the next move is the one measured.
    MovePointer(press + Vec2{60, 0});
    MovePointer(press + Vec2{150, -100});
    // At scale 0.5, 150 pixels to the right are 300 table units, and 100 pixels up are 200 units
    // of rising y.
    EXPECT_NEAR(At(card).x, start.x + 150 / scale, 0.01f);
    EXPECT_NEAR(At(card).y, start.y + 100 / scale, 0.01f);
    Release();
    Settle();
}

// Foundations are tried from the left. With aces on 0 and 1, a tapped AH goes to 2. In the last
// row foundation 0 is empty and 1 holds hearts, but an empty one doesn't take a two, so 2C goes to
// 2, onto its ace.
TEST_F(TableInputTest, TappedAceGoesToTheFirstFoundationThatTakesIt) {
    const struct {
        std::vector<std::pair<const char*, int>> foundations;
        const char* tapped;
        int expected;
    } cases[] = {{{}, "AH", 0},
                 {{{"AC", 0}}, "AD", 1},
                 {{{"AC", 0}, {"AS", 1}}, "AH", 2},
                 {{{"AH", 1}, {"AC", 2}}, "2C", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tapped);
        ClearTable();
        for (const auto& [name, f] : c.foundations) Put(name, Foundation(f));
        // The face-down king gives the move something to uncover, which the checks on the turned
        // card need.
        Put("KD", Column(3), false);
        Card* card = Put(c.tapped, Column(3));
        Ready();
        Tap(card);
        EXPECT_EQ(card->cardsStack(), Foundation(c.expected));
        ASSERT_EQ(Step::Steps.size(), 1u);
        EXPECT_EQ(Step::Steps[0].cardsStackFinish.Get(), Foundation(c.expected));
        // Leaving uncovers the card below: it turns, and the step remembers it.
        EXPECT_TRUE(CardOf("KD")->IsOpened());
        EXPECT_EQ(Step::Steps[0].CardOpenedAfterStep.Get(), CardOf("KD"));
        EXPECT_EQ(LogCount("New card has been opened"), 1);
    }
}

// The 2H alone would fit on the AH already home, but it has the AS on it. The pair has to go
// together, so the black three takes both.
TEST_F(TableInputTest, TappedMiddleCardTakesItsCardsToAColumnNotToAFoundation) {
    ClearTable();
    Put("AH", Foundation(0));
    Put("9D", Column(0), false);
    Card* two = Put("2H", Column(0));
    Card* ace = Put("AS", Column(0));
    Put("3C", Column(4));
    Ready();
    Tap(two);
    // Checked straight after the tap: the piles change at once, and only the cards' positions wait
    // for the slide.
    EXPECT_EQ(Names(Column(4)), (std::vector<std::string>{"3C", "2H", "AS"}));
    EXPECT_EQ(Foundation(0)->cards.size(), 1u);
    EXPECT_EQ(LogCount("New card has been opened Nine"), 1);
    Settle();
    EXPECT_EQ(At(two), Column(4)->GetCardPositionAtIndex(1));
    EXPECT_EQ(At(ace), Column(4)->GetCardPositionAtIndex(2));
    // The carried card must end up under the common parent again, not stay attached to the card it
    // travelled with.
    EXPECT_EQ(ace->Object()->Parent(), Card::cardsParent.Get());
}

// Both black threes could take the 2H, and column 2 wins because it comes first. The ace below was
// face up already, so the step has no opened card to remember.
TEST_F(TableInputTest, TappedFoundationCardGoesToTheFirstColumnThatTakesIt) {
    ClearTable();
    Put("AH", Foundation(1));
    Card* two = Put("2H", Foundation(1));
    Put("3S", Column(2));
    Put("3C", Column(5));
    Ready();
    Tap(two);
    EXPECT_EQ(two->cardsStack(), Column(2));
    EXPECT_EQ(Step::Steps.back().cardsStackStart.Get(), Foundation(1));
    EXPECT_EQ(Step::Steps.back().CardOpenedAfterStep.Get(), nullptr);
}

TEST_F(TableInputTest, TappingALowerWasteCardActsOnTheTopOne) {
    ClearTable();
    Card* lower = Put("5D", Waste());
    Card* middle = Put("3S", Waste());
    Card* top = Put("AH", Waste());
    // Draw-three mode, so that the three waste cards lie fanned and the middle one has a part that
    // can be pressed.
    Ready(true);
    Tap(middle);
    EXPECT_EQ(top->cardsStack(), Foundation(0));
    EXPECT_EQ(Names(Waste()), (std::vector<std::string>{"5D", "3S"}));
    // Two clicks for one tap: the pressed card's own, and that of the top card it is passed on to.
    EXPECT_EQ(LogCount("CardClicked"), 2);
    // Going home, the top card leaves the fan as it was: the rest keep their steps.
    Settle();
    EXPECT_EQ(FanStepOf(lower), 0);
    EXPECT_EQ(FanStepOf(middle), 1);
}

// A drop on a hand-made table: which pile the card lands on, or that it goes back.
struct DropCase {
    const char* name;
    std::vector<std::pair<const char*, int>> table;  // bottom first
    const char* dragged;
    // Where the card lies when let go, in table units. Columns 1 and 2 are at x -296 and -148, so
    // -222 is 74 from both, -200 is nearer to column 2 (52 against 96) and -240 nearer to column 1
    // (56 against 92). Over column 0, y 585 is 115 from both column and foundation, while 600 is
    // nearer to the foundation (100 against 130).
    Vec2 place;
    // With -1 the cards must return to the exact places they had before the press.
    int expected;  // pile code, or -1: back on its own pile
    // The line that must appear exactly once: "Wrong Step" when the chosen pile refuses the card,
    // "back" when there is no pile under it.
    const char* logged;
};

class TableDropTest : public TableFixture, public ::testing::WithParamInterface<DropCase> {};

// The nearest candidate is chosen before the rules are asked, so a pile that refuses the card
// sends it home even when another one close by would have taken it.
TEST_P(TableDropTest, LandsOnTheNearestCandidateOrGoesBack) {
    const DropCase& c = GetParam();
    ClearTable();
    for (const auto& [name, pile] : c.table) Put(name, PileOf(pile));
    Ready();
    Card* card = CardOf(c.dragged);
    CardsStack* start = card->cardsStack();
    // The dragged card and all that lie on it: for 8S in 9D, 8S, 7H the index is 1 and the group
    // is 8S, 7H. The group and its places are copied before the drop, as the drop may change the
    // pile.
    std::vector<Card*> group(start->cards.begin() + card->cardData.idInStack, start->cards.end());
    std::vector<Vec2> homes;
    for (const Card* g : group) homes.push_back(At(g));

    Drop(card, c.place);
    // The decision is logged on release, before any slide, so it is read ahead of Settle.
    EXPECT_EQ(LogCount(c.logged), 1);
    Settle();
    CardsStack* expected = c.expected < 0 ? start : PileOf(c.expected);
    for (std::size_t i = 0; i < group.size(); ++i) {
        EXPECT_EQ(group[i]->cardsStack(), expected) << i;
        EXPECT_EQ(At(group[i]), c.expected < 0 ? homes[i] : expected->GetCardPositionInStack(group[i])) << i;
        EXPECT_EQ(group[i]->Object()->Parent(), Card::cardsParent.Get()) << i;
    }
    EXPECT_FALSE(card->isDrugging);
    // A move of several cards is one step, and a refused drop leaves none, so there is nothing for
    // an undo to take back.
    EXPECT_EQ(Step::Steps.size(), c.expected < 0 ? 0u : 1u);
}

// Columns lie 148 units apart at y 470, the foundations above them at y 700.
INSTANTIATE_TEST_SUITE_P(
    Table, TableDropTest,
    ::testing::Values(
        DropCase{"EqualDistanceTakesTheFirstColumn",
                 {{"7S", 1}, {"7C", 2}, {"6H", 5}},
                 "6H",
                 {-222, 470},
                 1,
                 "Correct Step"},
        DropCase{"NearerColumnWins", {{"7S", 1}, {"7C", 2}, {"6H", 5}}, "6H", {-200, 470}, 2, "Correct Step"},
        DropCase{"ColumnsComeBeforeFoundationsAtEqualDistance",
                 {{"3S", 0}, {"AH", 6}},
                 "AH",
                 {-444, 585},
                 -1,
                 "Wrong Step"},
        DropCase{"NearerFoundationWins", {{"3S", 0}, {"AH", 6}}, "AH", {-444, 600}, F0, "Correct Step"},
        DropCase{"FirstEmptyColumnEndsTheScanOfColumns",
                 {{"QD", 2}, {"KS", 6}},
                 "KS",
                 {-200, 470},
                 1,
                 "Correct Step"},
        DropCase{"ColumnBeforeAnEmptyOneIsACandidate",
                 {{"5D", 1}, {"KS", 6}},
                 "KS",
                 {-240, 470},
                 -1,
                 "Wrong Step"},
        DropCase{"EmptyColumnAfterAFullOneIsACandidate",
                 {{"5D", 1}, {"KS", 6}},
                 "KS",
                 {-200, 470},
                 2,
                 "Correct Step"},
        DropCase{
            "FoundationsAreScannedAfterAnEmptyColumn", {{"AH", 6}}, "AH", {-444, 600}, F0, "Correct Step"},
        DropCase{"NothingUnderTheCard", {{"5C", 0}}, "5C", {0, -600}, -1, "back"},
        DropCase{"GroupNeverGoesOntoAFoundation",
                 {{"AH", F0}, {"2H", 0}, {"AS", 0}},
                 "2H",
                 {-444, 700},
                 -1,
                 "Wrong Step"},
        DropCase{"SingleCardOntoAFoundation", {{"AH", F0}, {"2H", 0}}, "2H", {-444, 700}, F0, "Correct Step"},
        DropCase{"GroupOntoAColumn",
                 {{"9D", 3}, {"8S", 3}, {"7H", 3}, {"9H", 5}},
                 "8S",
                 {296, 420},
                 5,
                 "Correct Step"}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

// The second touch ends the drag but not the press: the card goes back, yet it is still held down
// and still the game's current card. The later lift therefore finds a press without a drag and
// acts as a tap, which sends 6H onto 7S.
TEST_F(TableInputTest, SecondFingerDropsTheCardAtOnceAndLiftingCountsAsATap) {
    ClearTable();
    Put("7S", Column(1));
    Card* card = Put("6H", Column(5));
    Ready();
    // An empty spot, so the forced drop can only send the card back.
    Hold(card, {0, -600});
    ASSERT_TRUE(card->isDrugging);
    scene.GetInput().PushTouchCount(2);
    Frames(1);
    EXPECT_FALSE(card->isDrugging);
    EXPECT_EQ(LogCount("back"), 1);
    EXPECT_TRUE(card->isPointerDown);
    EXPECT_EQ(game->currentCard.Get(), card);
    Settle();
    EXPECT_EQ(At(card), Column(5)->Position());
    scene.GetInput().PushTouchCount(0);
    Frames(1);
    Release();
    EXPECT_EQ(LogCount("CardClicked"), 1);
    EXPECT_EQ(card->cardsStack(), Column(1));
}

// The card is held midway between two sevens that both accept it. Ten frames with two fingers down
// give a repeated drop time to show itself: a second one could carry the card on to column 2 and
// add a step.
TEST_F(TableInputTest, SecondFingerHeldOverTwoTakersMovesTheCardOnce) {
    ClearTable();
    Put("7S", Column(1));
    Put("7C", Column(2));
    Card* card = Put("6H", Column(5));
    Ready();
    Hold(card, {-222, 470});
    scene.GetInput().PushTouchCount(2);
    Frames(10);
    EXPECT_EQ(card->cardsStack(), Column(1));
    EXPECT_EQ(Step::Steps.size(), 1u);
    // The game's own counter is checked beside the list of steps, because the two are kept
    // separately.
    EXPECT_EQ(Game::Steps(), 1);
    scene.GetInput().PushTouchCount(0);
    Frames(1);
    Release();
    // The lift is a tap, and the tap rule takes the first other column that takes it.
    EXPECT_EQ(card->cardsStack(), Column(2));
    EXPECT_EQ(Step::Steps.size(), 2u);
}

TEST_F(TableInputTest, PressesAreRefusedWhileTheDealRunsAndAfterAWin) {
    StartDeal(0);
    Seconds(0.5f);
    ASSERT_TRUE(game->spawning);
    Card* top = Column(6)->GetLastCard();
    // Makes sure that the refusal below comes from the running deal and not from a card lying face
    // down.
    ASSERT_TRUE(top->IsOpened());
    Tap(top);
    EXPECT_EQ(LogCount("CardClicked"), 0);
    // With the half second already run, this covers the two seconds that Deal allows for the
    // animation.
    Seconds(1.5f);
    ASSERT_FALSE(game->spawning);
    EXPECT_EQ(Game::state, Game::State::Start);
    Tap(top);
    EXPECT_EQ(LogCount("CardClicked"), 1);
    EXPECT_EQ(Game::state, Game::State::Game);  // the first press starts play
    Settle();
    // The count staying at 1 below shows that this press was refused.
    Game::state = Game::State::Win;
    Tap(top);
    EXPECT_EQ(LogCount("CardClicked"), 1);
}

// Each row sets a single obstacle on an otherwise playable table. The same tap is refused while it
// stands and moves the card once it is lifted, so the refusal can't have had another cause.
TEST_F(TableInputTest, PressesAreRefusedInEveryBlockingState) {
    const struct {
        const char* name;
        std::function<void(TableFixture&, Card*)> block;
        std::function<void(TableFixture&, Card*)> unblock;
    } cases[] = {
        {"won", [](TableFixture&, Card*) { Game::state = Game::State::Win; },
         [](TableFixture&, Card*) { Game::state = Game::State::Game; }},
        {"auto-finish running", [](TableFixture&, Card*) { Game::Instance()->isAutoFinishAnimation = true; },
         [](TableFixture&, Card*) { Game::Instance()->isAutoFinishAnimation = false; }},
        {"offer sliding",
         [](TableFixture&, Card*) { UI::Instance()->autoPopUpState = UI::PositionState::Movement; },
         [](TableFixture&, Card*) { UI::Instance()->autoPopUpState = UI::PositionState::Start; }},
        {"offer shown", [](TableFixture&, Card*) { UI::Instance()->autoPopUpState = UI::PositionState::End; },
         [](TableFixture&, Card*) { UI::Instance()->autoPopUpState = UI::PositionState::Start; }},
        {"deal running", [](TableFixture&, Card*) { Game::Instance()->spawning = true; },
         [](TableFixture&, Card*) { Game::Instance()->spawning = false; }},
        {"pile shaking", [](TableFixture&, Card* c) { c->cardsStack()->isShivering = true; },
         [](TableFixture&, Card* c) { c->cardsStack()->isShivering = false; }},
        {"card moving", [](TableFixture&, Card* c) { c->isMoving = true; },
         [](TableFixture&, Card* c) { c->isMoving = false; }},
        {"face down", [](TableFixture&, Card* c) { c->cardData.isOpened = false; },
         [](TableFixture&, Card* c) { c->cardData.isOpened = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearTable();
        Put("7S", Column(1));
        Card* card = Put("6H", Column(5));
        Ready();
        // Has to follow Ready, which sets the state to Game itself and would undo the first row's
        // block.
        c.block(*this, card);
        Tap(card);
        EXPECT_FALSE(card->isPointerDown);
        // A refused press must leave no trace, or the later release could still be taken for a tap
        // on this card.
        EXPECT_EQ(game->currentCard.Get(), nullptr);
        EXPECT_EQ(LogCount("CardClicked"), 0);
        EXPECT_EQ(card->cardsStack(), Column(5));
        // Much of this state belongs to the game or the UI and not to the card, so left in place
        // it would also block the rows that follow.
        c.unblock(*this, card);
        Tap(card);
        EXPECT_EQ(card->cardsStack(), Column(1));
        // Lets the slide end before the next row clears the table.
        Settle();
    }
}

// The waste differs from the column in the "pile shaking" row above, where the same flag refuses
// the press: here the press clears the way and the tap goes through, taking 9C onto the red ten.
TEST_F(TableInputTest, ShakingWasteIsReleasedByAPressOnAWasteCard) {
    ClearTable();
    Put("5D", Waste());
    Card* top = Put("9C", Waste());
    Put("TH", Column(0));
    Ready();
    Waste()->isShivering = true;  // left over from a shake that was cut off
    Tap(top);
    EXPECT_EQ(top->cardsStack(), Column(0));
}

}  // namespace
}  // namespace tabletest
