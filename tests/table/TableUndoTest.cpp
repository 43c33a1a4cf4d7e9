// Undo: every kind of move taken back, the move counter, the guard of the auto-finish
// offer, and what is left of the history when the table has changed under it.
#include <gtest/gtest.h>

#include "flow/GameLogic.h"
#include "table/Step.h"
#include "tests/table/TableFixture.h"
#include "ui/UI.h"

using engine::Vec2;

namespace tabletest {
namespace {

using TableUndoTest = TableFixture;

// Gives one flag per card in the order of pile->cards, so a single comparison checks which cards
// are face up and where they lie.
std::vector<bool> Faces(const CardsStack* pile) {
    std::vector<bool> faces;
    for (const Card* c : pile->cards) faces.push_back(c->IsOpened());
    return faces;
}

// Grabs the Seven with two cards on it, so one drop carries a run of three and uncovers the
// face-down Queen. Taking it back has to restore the run in its order and also turn the Queen down
// again.
TEST_F(TableUndoTest, DropThatTurnedACardGoesBackWithItsCardsAndTurnsTheCardDown) {
    ClearTable();
    Put("KD", Column(3), false);
    Card* queen = Put("QC", Column(3), false);
    Card* seven = Put("7H", Column(3));
    Card* six = Put("6S", Column(3));
    Card* five = Put("5H", Column(3));
    Put("8C", Column(5));
    Ready();
    Drop(seven, At(Column(5)->GetLastCard()));
    ASSERT_EQ(Names(Column(5)), (std::vector<std::string>{"8C", "7H", "6S", "5H"}));
    EXPECT_TRUE(queen->IsOpened());
    // Three cards moved, but the history holds one step: the card that was grabbed, the card
    // turned up by the move, and the flag that a card was turned. Undo needs the last two to know
    // that the Queen must go face down.
    ASSERT_EQ(Step::Steps.size(), 1u);
    EXPECT_EQ(Step::Steps[0].card.Get(), seven);
    EXPECT_EQ(Step::Steps[0].CardOpenedAfterStep.Get(), queen);
    EXPECT_TRUE(Step::Steps[0].IsWasOpened);
    Settle();

    Undo();
    Settle();
    EXPECT_EQ(Names(Column(3)), (std::vector<std::string>{"KD", "QC", "7H", "6S", "5H"}));
    EXPECT_EQ(Faces(Column(3)), (std::vector<bool>{false, false, true, true, true}));
    EXPECT_EQ(Names(Column(5)), std::vector<std::string>{"8C"});
    // The Seven lies on the turned-down Queen with the face-down step.
    Vec2 pile = Column(3)->Position();
    EXPECT_EQ(At(seven), (Vec2{pile.x, pile.y - 2 * DOWN_STEP}));
    // The offset adds up the cards underneath: King and Queen are face down and give 2 *
    // DOWN_STEP, the open Seven adds one UP_STEP for the Six, and the Six adds a second one for
    // the Five.
    EXPECT_EQ(At(six), (Vec2{pile.x, pile.y - 2 * DOWN_STEP - UP_STEP}));
    EXPECT_EQ(At(five), (Vec2{pile.x, pile.y - 2 * DOWN_STEP - 2 * UP_STEP}));
    // The picture is checked apart from the flag, since a card could count as closed and still
    // show its face.
    EXPECT_EQ(queen->image->GetSprite(), game->cardSuit);
    for (const Card* c : {seven, six, five}) EXPECT_EQ(c->Object()->Parent(), Card::cardsParent.Get());
    EXPECT_TRUE(Step::Steps.empty());
    EXPECT_EQ(Game::Steps(), 2);  // the undo counts as a move
    EXPECT_EQ(game->stepsText->GetText(), "2");
    EXPECT_TRUE(Game::isUndo);
}

// Cards are drawn from the back of the stock and added at the back of the waste. Three draws take
// 5S, 4H and 3D, and 2C stays, so the undo must return 3D alone, on top of 2C.
TEST_F(TableUndoTest, DrawOneGoesBackFaceDownAndTheWasteFansAgain) {
    ClearTable();
    for (const char* name : {"2C", "3D", "4H", "5S"}) Put(name, Stock(), false);
    Ready();
    for (int i = 0; i < 3; ++i) TapStock();
    Settle();
    ASSERT_EQ(Names(Waste()), (std::vector<std::string>{"5S", "4H", "3D"}));
    Undo();
    Settle();
    EXPECT_EQ(Names(Stock()), (std::vector<std::string>{"2C", "3D"}));
    EXPECT_FALSE(CardOf("3D")->IsOpened());
    EXPECT_EQ(CardOf("3D")->image->GetSprite(), game->cardSuit);
    EXPECT_EQ(At(CardOf("3D")), Stock()->Position());
    // Two cards are left in the waste, so the older one takes step 0 and the newer one step 1.
    EXPECT_EQ(FanStepOf(CardOf("5S")), 0);
    EXPECT_EQ(FanStepOf(CardOf("4H")), 1);
    // Three draws and one undo: the counter goes up to 4 and is not set back to 2.
    EXPECT_EQ(Game::Steps(), 4);
}

// Five cards drawn by threes make one step of 6C, 5S, 4H and one of only 3D, 2C. Each undo has to
// return as many cards as its own draw took; a fixed three would pull 4H back with the last two.
TEST_F(TableUndoTest, DrawsOfThreeAndOfTheLastTwoGoBackExactly) {
    ClearTable();
    const std::vector<std::string> stock = {"2C", "3D", "4H", "5S", "6C"};
    for (const std::string& name : stock) Put(name, Stock(), false);
    Ready(true);
    TapStock();
    TapStock();  // only two are left for the second draw
    Settle();
    ASSERT_EQ(Names(Waste()), (std::vector<std::string>{"6C", "5S", "4H", "3D", "2C"}));

    Undo();
    Settle();
    EXPECT_EQ(Names(Stock()), (std::vector<std::string>{"2C", "3D"}));
    EXPECT_EQ(Names(Waste()), (std::vector<std::string>{"6C", "5S", "4H"}));
    // Exactly three cards remain, so the index in the waste equals the fan step.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(FanStepOf(Waste()->cards[std::size_t(k)]), k);

    Undo();
    Settle();
    // The waste holds the cards in the reverse of their stock order, so they must go back last
    // drawn first to rebuild this list.
    EXPECT_EQ(Names(Stock()), stock);
    EXPECT_TRUE(Waste()->cards.empty());
    for (const Card* c : Stock()->cards) {
        EXPECT_FALSE(c->IsOpened());
        EXPECT_EQ(At(c), Stock()->Position());
        EXPECT_FALSE(c->IsShivering());
    }
    // Each draw counts as one move whatever number of cards it takes: two draws and two undos give
    // 4.
    EXPECT_EQ(Game::Steps(), 4);
}

// The waste is filled by hand, so the tap on 6H is the only move to undo. The Six goes onto the
// black Seven and must come back as the newest card of the waste.
TEST_F(TableUndoTest, TapFromTheWasteToAColumnGoesBackOnTopOfTheWaste) {
    ClearTable();
    for (const char* name : {"2C", "3D", "4C", "6H"}) Put(name, Waste());
    Put("7S", Column(1));
    Ready();
    Tap(CardOf("6H"));
    ASSERT_EQ(Names(Column(1)), (std::vector<std::string>{"7S", "6H"}));
    Settle();
    Undo();
    Settle();
    EXPECT_EQ(Names(Waste()), (std::vector<std::string>{"2C", "3D", "4C", "6H"}));
    // With four cards in the waste the newest three fan out at steps 0, 1 and 2, so the cards
    // under the returned Six must be placed anew as well.
    EXPECT_EQ(FanStepOf(CardOf("6H")), 2);
    EXPECT_EQ(FanStepOf(CardOf("4C")), 1);
    EXPECT_EQ(FanStepOf(CardOf("3D")), 0);
    EXPECT_TRUE(CardOf("6H")->IsOpened());
    EXPECT_EQ(Names(Column(1)), std::vector<std::string>{"7S"});
}

TEST_F(TableUndoTest, MoveFromAFoundationGoesBackOntoIt) {
    ClearTable();
    Put("AH", Foundation(0));
    Card* two = Put("2H", Foundation(0));
    Put("3S", Column(2));
    Ready();
    Tap(two);
    ASSERT_EQ(two->cardsStack(), Column(2));
    Settle();
    Undo();
    Settle();
    EXPECT_EQ(Names(Foundation(0)), (std::vector<std::string>{"AH", "2H"}));
    // Cards on a foundation lie squarely on each other: the Two is the second card there and still
    // has no offset.
    EXPECT_EQ(At(two), Foundation(0)->Position());
    EXPECT_EQ(Game::Steps(), 2);
}

// With an empty history the undo must leave both the counter and the isUndo flag alone. The stock
// of 24 is what remains of 52 cards after 1 + 2 + ... + 7 = 28 are dealt to the columns.
TEST_F(TableUndoTest, NothingToUndoAfterANewGame) {
    Deal(9);
    Undo();
    Settle();
    EXPECT_EQ(Game::Steps(), 0);
    EXPECT_FALSE(Game::isUndo);
    EXPECT_EQ(Stock()->cards.size(), 24u);
}

TEST_F(TableUndoTest, UndoWaitsWhileTheAutoFinishOfferIsOut) {
    ClearTable();
    Put("7S", Column(1));
    Card* six = Put("6H", Column(5));
    Ready();
    Tap(six);
    Settle();
    // The state is set by hand, so the table need not be ready for an auto-finish. Undo is refused
    // both while the offer is moving and when it has arrived.
    for (UI::PositionState state : {UI::PositionState::Movement, UI::PositionState::End}) {
        UI::Instance()->autoPopUpState = state;
        Undo();
        Settle();
        EXPECT_EQ(six->cardsStack(), Column(1));
        // A refused undo must keep the step and count no move; the undo after the loop needs that
        // same step to bring the Six home.
        EXPECT_EQ(Step::Steps.size(), 1u);
        EXPECT_EQ(Game::Steps(), 1);
    }
    UI::Instance()->autoPopUpState = UI::PositionState::Start;
    Undo();
    Settle();
    EXPECT_EQ(six->cardsStack(), Column(5));
}

// A shake cut off by a new game stops with every routine of the routine holder: the
// piles it left flagged must take presses in the next game.
TEST_F(TableUndoTest, ShakeCutOffByANewGameLeavesNoPileRefusingPresses) {
    Deal(0);
    // A column whose top card can go nowhere shakes when tapped.
    Card* stuck = nullptr;
    for (int c = 0; c < 7 && !stuck; ++c) {
        Card* top = Column(c)->GetLastCard();
        bool movable = false;
        // Tries the card on the foundations and the columns; a single pile that accepts it rules
        // the card out, because a tap would then move it instead of shaking the column.
        for (auto& f : FinalStack::Instance) movable |= GameLogic::IsCorrectStep(top, f.Get());
        for (auto& t : CardsStack::Instance) movable |= GameLogic::IsCorrectStep(top, t.Get());
        if (!movable) stuck = top;
    }
    ASSERT_NE(stuck, nullptr);
    CardsStack* column = stuck->cardsStack();
    Tap(stuck);
    ASSERT_TRUE(column->isShivering);
    // There is no Settle after the tap, so the shake is still running when the new deal stops it,
    // and its own ending never gets to clear the flag.
    Deal(1);
    EXPECT_FALSE(column->isShivering);
    Card* top = column->GetLastCard();
    Press(ScreenPoint(top));
    EXPECT_TRUE(top->isPointerDown);
    Release();
    EXPECT_EQ(LogCount("CardClicked"), 1);
}

// After the waste has been turned over into the stock (which is not a move), the history
// still holds the draws of the cards now in the stock. Undoing such a draw only drops it.
class TableStaleDrawTest : public TableFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(TableStaleDrawTest, UndoOfADrawWhoseCardsWereTurnedBackOnlyDropsTheStep) {
    const bool drawThree = GetParam();
    ClearTable();
    for (const char* name : {"2C", "3D", "4H", "5S"}) Put(name, Stock(), false);
    Ready(drawThree);
    while (!Stock()->cards.empty()) TapStock();
    Settle();
    // Four cards make four steps when drawn singly, and two when drawn by threes: three cards,
    // then the last one.
    const std::size_t draws = Step::Steps.size();
    ASSERT_EQ(draws, drawThree ? 2u : 4u);
    TapStock();  // turns the waste over
    Settle();
    ASSERT_TRUE(Waste()->cards.empty());
    const std::vector<std::string> stock = Names(Stock());
    // Taken after the turnover, so the checks below count only the undos.
    const int moves = Game::Steps();

    for (std::size_t i = 1; i <= draws; ++i) {
        Undo();
        Settle();
        EXPECT_EQ(Step::Steps.size(), draws - i);
        // Each undo uses up one step and counts as a move, although no card changes its place.
        EXPECT_EQ(Game::Steps(), moves + int(i));
        EXPECT_EQ(Names(Stock()), stock);
        EXPECT_TRUE(Waste()->cards.empty());
        for (const Card* c : Stock()->cards) EXPECT_FALSE(c->IsOpened());
    }
    // The stock draws again as before.
    TapStock();
    Settle();
    // The first card drawn comes from the back of the stock and stays at the front of the waste,
    // so this holds for one card and for three.
    EXPECT_EQ(Names(Waste()).front(), stock.back());
}

INSTANTIATE_TEST_SUITE_P(Table, TableStaleDrawTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "DrawThree" : "DrawOne";
                         });

}  // namespace
}  // namespace tabletest
