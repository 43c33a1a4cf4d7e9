// The stock and the waste: drawing one or three, turning the waste over within the Vegas
// limits, and the waste fan's alignment.
#include <gtest/gtest.h>

#include "table/Step.h"
#include "tests/table/TableFixture.h"

using engine::Vec2;

namespace tabletest {
namespace {

using TableStockTest = TableFixture;

// Reads the fan step of each waste card from where it lies, bottom card first, so the cards must
// have settled before the call.
std::vector<int> Steps(const OpenedStack* waste) {
    std::vector<int> steps;
    for (const Card* c : waste->cards) steps.push_back(TableFixture::FanStepOf(c));
    return steps;
}

class TableDrawOneTest : public TableFixture, public ::testing::WithParamInterface<bool> {};

// The parameter chooses the left-hand table. From the fourth draw on, the two cards below the new
// top each go back one step: {0, 1, 2} becomes {0, 0, 1, 2}.
TEST_P(TableDrawOneTest, FansTheFirstThreeThenShiftsUnderTheNewTop) {
    if (GetParam()) game->SwitchHandMode();
    Deal(7);
    std::vector<std::string> stock = Names(Stock());
    const std::vector<std::vector<int>> fans = {{0}, {0, 1}, {0, 1, 2}, {0, 0, 1, 2}, {0, 0, 0, 1, 2}};
    for (std::size_t i = 0; i < fans.size(); ++i) {
        // Drops the sounds of the round before, since the list compared below must hold this tap's
        // alone.
        Forget();
        Card* drawn = Stock()->GetLastCard();
        TapStock();
        EXPECT_EQ(Waste()->GetLastCard(), drawn);
        EXPECT_TRUE(drawn->IsOpened());
        EXPECT_EQ(Sounds(), (std::vector<std::string>{"CardMove", "CardsDraw"}));
        Settle();
        EXPECT_EQ(Steps(Waste()), fans[i]);
        // The face is checked after the slide has settled, because a turning card still shows its
        // back for the first frames.
        EXPECT_EQ(drawn->image->GetSprite(),
                  game->cardsSprites[std::size_t(drawn->cardData.suit) * 13 + drawn->cardData.number]);
    }
    // Drawn in order from the top of the stock.
    EXPECT_EQ(Names(Waste()), (std::vector<std::string>(stock.rbegin(), stock.rbegin() + 5)));
    EXPECT_EQ(Step::Steps.size(), 5u);
    EXPECT_EQ(Game::Steps(), 5);
    float side = GetParam() ? -1.f : 1.f;
    EXPECT_EQ(At(Waste()->GetLastCard()).x, Waste()->Position().x + side * 2 * FAN_STEP);
}

std::string HandName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "LeftHand" : "RightHand";
}

INSTANTIATE_TEST_SUITE_P(Table, TableDrawOneTest, ::testing::Bool(), HandName);

class TableDrawThreeTest : public TableFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(TableDrawThreeTest, EachTapFansThreeNewCardsOverTheCollapsedOnes) {
    const bool leftHand = GetParam();
    if (leftHand) game->SwitchHandMode();
    Deal(11, true);
    std::vector<std::string> stock = Names(Stock());
    for (int tap = 1; tap <= 2; ++tap) {
        Forget();
        Card* first = Stock()->GetLastCard();
        TapStock();
        // No CardMove here, unlike drawing one card: the three slides are silent and the tap has
        // one sound for all of them.
        EXPECT_EQ(Sounds(), std::vector<std::string>{"CardsDraw"});
        // One step stands for all three cards and names the first one drawn, which was face down.
        // The ASSERT keeps back() from being called on an empty list.
        ASSERT_EQ(Step::Steps.size(), std::size_t(tap));
        EXPECT_EQ(Step::Steps.back().card.Get(), first);
        EXPECT_FALSE(Step::Steps.back().IsWasOpened);
        Settle();
        // Older cards collapse to step 0 under the new three. The first tap has 3 * 1 - 3 = 0 of
        // them; the second has three, which gives {0, 0, 0, 0, 1, 2}.
        std::vector<int> expected(std::size_t(3 * tap - 3), 0);
        expected.insert(expected.end(), {0, 1, 2});
        EXPECT_EQ(Steps(Waste()), expected);
    }
    EXPECT_EQ(Names(Waste()), (std::vector<std::string>(stock.rbegin(), stock.rbegin() + 6)));
    float side = leftHand ? -1.f : 1.f;
    EXPECT_EQ(At(Waste()->GetLastCard()).x, Waste()->Position().x + side * 2 * FAN_STEP);
}

INSTANTIATE_TEST_SUITE_P(Table, TableDrawThreeTest, ::testing::Bool(), HandName);

TEST_F(TableStockTest, DrawThreeFromTwoCardsDrawsBothInOneStep) {
    ClearTable();
    Put("9S", Waste());
    Put("4C", Stock(), false);
    Put("8H", Stock(), false);
    Ready(true);
    TapStock();
    Settle();
    EXPECT_TRUE(Stock()->cards.empty());
    EXPECT_EQ(Names(Waste()), (std::vector<std::string>{"9S", "8H", "4C"}));
    // Three cards lie on the waste, yet the fan is not {0, 1, 2}: the old Nine is collapsed and
    // the two new cards take steps 0 and 1.
    EXPECT_EQ(Steps(Waste()), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(Step::Steps.size(), 1u);
}

// Turning the waste over, again and again: one stock card is drawn, then the empty stock
// is tapped.
struct TurnCase {
    const char* name;
    bool vegas;
    bool drawThree;
    std::vector<bool> allowed;  // per tap on the empty stock
};

class TableTurnOverTest : public TableFixture, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TableTurnOverTest, VegasLimitsTheTurnsAndShowsTheBlockedStock) {
    const TurnCase& c = GetParam();
    ClearTable();
    Card* card = Put("QC", Stock(), false);
    Ready(c.drawThree, c.vegas);
    int turned = 0, draws = 0;
    for (std::size_t i = 0; i < c.allowed.size(); ++i) {
        SCOPED_TRACE(i);
        // After a refused turn the card is still on the waste and the stock still empty, so there
        // is nothing to draw. VegasDrawThree therefore makes three draws for its four taps on the
        // empty stock.
        if (card->cardsStack() == Stock()) {
            TapStock();
            Settle();
            ++draws;
        }
        ASSERT_EQ(card->cardsStack(), Waste());
        Forget();
        TapStock();
        Settle();
        if (c.allowed[i]) {
            ++turned;
            // The card slides home with its own sound.
            EXPECT_EQ(Sounds(), (std::vector<std::string>{"CardMove", "CardsDraw"}));
            EXPECT_EQ(card->cardsStack(), Stock());
            EXPECT_FALSE(card->IsOpened());
            // This holds even after the last turn allowed, the second one of VegasDrawThree: the
            // blocked picture does not show yet.
            EXPECT_EQ(Stock()->stackImage->GetSprite(), Stock()->enabledStack);
        } else {
            EXPECT_EQ(Sounds(), std::vector<std::string>{"VegasCross"});
            EXPECT_EQ(card->cardsStack(), Waste());
            EXPECT_EQ(Stock()->stackImage->GetSprite(), Stock()->blockedStack);
        }
        // Turns are counted in Vegas games alone, and a refused tap does not add to the count:
        // VegasDrawThree ends at 2.
        EXPECT_EQ(Stock()->cardsReturnedCounter, c.vegas ? turned : 0);
    }
    // Turning over is not a move.
    EXPECT_EQ(Step::Steps.size(), std::size_t(draws));
}

INSTANTIATE_TEST_SUITE_P(
    Table, TableTurnOverTest,
    ::testing::Values(TurnCase{"NotVegasDrawOne", false, false, {true, true, true}},
                      TurnCase{"NotVegasDrawThree", false, true, {true, true, true}},
                      TurnCase{"VegasDrawOne", true, false, {false, false}},
                      TurnCase{"VegasDrawThree", true, true, {true, true, false, false}}),
    [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

TEST_F(TableStockTest, EmptyWasteTurnsOverToo) {
    ClearTable();
    Ready(true, true);
    // With no card to slide there is no CardMove, but the tap still uses up one of the two turns
    // that a Vegas game drawing three allows.
    TapStock();
    EXPECT_EQ(Sounds(), std::vector<std::string>{"CardsDraw"});
    EXPECT_EQ(Stock()->cardsReturnedCounter, 1);
}

TEST_F(TableStockTest, APressOnTheStocksPlaceWhileItHoldsCardsDraws) {
    // Its cards may still be on their way there (a deal, a turn of the screen): the press
    // lands on the stock's own picture and must draw, not turn the waste over onto it.
    ClearTable();
    Put("5D", Waste());
    Put("9C", Stock(), false);
    Put("TH", Stock(), false);
    Ready();
    // Calls the pile's own press handler instead of going through its top card. The Ten on top
    // must go to the waste and leave the Nine behind.
    Stock()->Clicked();
    Settle();
    EXPECT_EQ(Names(Waste()), (std::vector<std::string>{"5D", "TH"}));
    EXPECT_EQ(Names(Stock()), std::vector<std::string>{"9C"});
    EXPECT_EQ(Stock()->cardsReturnedCounter, 0);
}

// Vegas allows no turn at all when drawing one card, so the stock is marked as blocked from the
// start; when drawing three there are still turns left.
TEST_F(TableStockTest, GameStartShowsTheBlockedStockOnlyForVegasDrawOne) {
    const struct {
        bool drawThree, vegas, blocked;
    } cases[] = {{false, true, true}, {true, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        Deal(2, c.drawThree, c.vegas);
        EXPECT_EQ(Stock()->stackImage->GetSprite(),
                  c.blocked ? Stock()->blockedStack : Stock()->enabledStack);
        EXPECT_EQ(game->IsVegasModeGame(), c.vegas);
        EXPECT_EQ(game->isDrawThreeGame, c.drawThree);
    }
}

TEST_F(TableStockTest, TurningOverTenCardsPutsTheBottomOneOnTop) {
    ClearTable();
    const std::vector<std::string> names = {"AC", "2D", "3H", "4S", "5C", "6D", "7H", "8S", "9C", "TD"};
    for (const std::string& name : names) Put(name, Waste());
    Ready();
    TapStock();
    Settle();
    EXPECT_TRUE(Waste()->cards.empty());
    // The top of the waste, the Ten, goes over first and ends at the bottom, so the order is
    // reversed and the Ace, which was lowest on the waste, is the next to be drawn.
    EXPECT_EQ(Names(Stock()), (std::vector<std::string>(names.rbegin(), names.rend())));
    for (const Card* card : Stock()->cards) {
        EXPECT_FALSE(card->IsOpened());
        EXPECT_EQ(card->image->GetSprite(), game->cardSuit);
        EXPECT_EQ(At(card), Stock()->Position());
    }
    EXPECT_EQ(Stock()->GetLastCard()->cardData.idInStack, 9);
    EXPECT_TRUE(Step::Steps.empty());
    // The next pass draws in the order of the last one.
    TapStock();
    // Read without Settle: the card belongs to the waste as soon as the tap is handled, even if
    // its slide is still running.
    EXPECT_EQ(Names(Waste()), std::vector<std::string>{"AC"});
}

TEST_F(TableStockTest, AlignmentFansTheTopThreeAndLeavesTwoCardsAlone) {
    const struct {
        int cards;
        std::vector<int> steps;  // -1: left where it was
    } cases[] = {{2, {-1, -1}}, {5, {0, 0, 0, 1, 2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cards);
        ClearTable();
        for (int i = 0; i < c.cards; ++i) Put(std::string(1, "A23456"[i]) + "H", Waste());
        Ready();
        // The cards are moved off their places first, so that one the alignment skips can be told
        // from one it puts back.
        for (Card* card : Waste()->cards) card->Object()->SetAnchoredPosition({0, -300});
        Waste()->AlignCards();
        // The call is logged even when it leaves the two cards alone, so both passes expect one
        // entry.
        EXPECT_EQ(LogCount("Aligning cards in the OpenedStack"), 1);
        Settle();
        for (int i = 0; i < c.cards; ++i) {
            const Card* card = Waste()->cards[std::size_t(i)];
            if (c.steps[std::size_t(i)] < 0)
                EXPECT_EQ(At(card), (Vec2{0, -300}));
            else
                EXPECT_EQ(FanStepOf(card), c.steps[std::size_t(i)]);
        }
    }
}

}  // namespace
}  // namespace tabletest
