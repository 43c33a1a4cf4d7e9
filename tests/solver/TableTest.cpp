/*
 * Checks the solver's table move by move on positions built by hand: draws, turn-overs and the
 * moves of cards and runs. One builder supplies a position with a three-card stock for the two
 * stock tests, while the test of moves sets up its own and plays a single game through it. Its
 * assertions therefore depend on the moves before them, and the steps that later ones need are
 * ASSERTs.
 */
#include <gtest/gtest.h>

#include "SolverFixtures.h"
#include "solver/StockRule.h"
#include "solver/Table.h"

namespace {

using namespace solvertest;
using solver::PileRef;
using solver::Position;
using solver::Table;

// Two hearts and a club left: AH and 2H in the stock under the 3C, everything else home
// but the hearts and the Threes up from the clubs.
Position ShortStock(bool drawThree, bool vegas, int used) {
    Position p;
    BuildFoundations(p, 2, 13, 0, 13);
    // Ace and Two of Clubs, all diamonds and all spades are home, which is 28 cards; with 3 in the
    // stock and 21 in the columns the deck is complete.
    p.stock = Cards("2H AH 3C");
    // Numbers start at 0, so 2 is a Three. The remainder by 7 only spreads the cards: 3H and TH,
    // numbers 2 and 9, both go to column 2. The columns need no playable order, as these tests
    // touch only stock and waste.
    for (int rank = 2; rank < 13; ++rank) p.tableau[std::size_t(rank % 7)].push_back({{rank, 2}, false});
    for (int rank = 3; rank < 13; ++rank) p.tableau[std::size_t(rank % 7)].push_back({{rank, 0}, false});
    for (auto& column : p.tableau)
        if (!column.empty()) column.back().faceUp = true;
    p.drawThree = drawThree;
    p.vegas = vegas;
    p.turnOversUsed = used;
    return p;
}

TEST(SolverTable, DrawThreeTakesWhatIsLeftAndTheTurnOverKeepsTheOrder) {
    Table t(ShortStock(true, false, 0));
    ASSERT_TRUE(t.Draw());
    // Drawn 3C, AH, 2H: the last drawn shows.
    EXPECT_EQ(t.GetPosition().waste, Cards("3C AH 2H"));
    // The first draw took all three cards, and an empty stock gives no further draw.
    EXPECT_FALSE(t.Draw());
    ASSERT_TRUE(t.TurnOver());
    // The waste goes back under-side up: the next pass draws in the same order.
    EXPECT_EQ(t.GetPosition().stock, Cards("2H AH 3C"));
    EXPECT_EQ(t.GetPosition().turnOversUsed, 0);  // counted in Vegas games only
}

TEST(SolverTable, TurnOversFollowTheVegasRule) {
    struct Case {
        bool drawThree, vegas;
        int used;
        bool allowed;
    };
    // Outside Vegas nine turn-overs are no bar. In Vegas a draw of one allows none, and a draw of
    // three allows two, so the third, with 2 used, is refused.
    const Case cases[] = {
        {false, false, 0, true}, {false, false, 9, true}, {true, false, 9, true}, {false, true, 0, false},
        {true, true, 0, true},   {true, true, 1, true},   {true, true, 2, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(solver::MayTurnOverStock(c.vegas, c.drawThree, c.used), c.allowed)
            << c.drawThree << c.vegas << c.used;
        Table t(ShortStock(c.drawThree, c.vegas, c.used));
        // Emptying the stock first leaves the Vegas rule as the one thing that can refuse the
        // turn-over.
        while (t.Draw()) {
        }
        EXPECT_EQ(t.TurnOver(), c.allowed) << c.drawThree << c.vegas << c.used;
        // With 1 used, an allowed Vegas turn-over makes it 2; the game outside Vegas stays at 9,
        // and a refused turn-over counts nothing.
        EXPECT_EQ(t.GetPosition().turnOversUsed, c.used + (c.allowed && c.vegas ? 1 : 0));
    }
}

TEST(SolverTable, MovesFollowTheRuleOfMoves) {
    Position p;
    BuildFoundations(p, 0, 13, 6, 0);
    p.tableau[0] = Column("[KC QC JC TC 9C 8C] 7C");
    p.tableau[1] = Column("[KS QS JS TS 9S 8S] 7S");
    p.tableau[2] = Column("[AC 2C 3C 4C 5C] 6C");
    p.tableau[3] = Column("8H");
    p.tableau[4] = Column("[KH QH JH TH] 9H");
    p.tableau[5] = Column("6S");
    p.tableau[6] = Column("5S");
    p.stock = Cards("AS 2S 3S 4S 7H");
    // Makes sure the position itself is sound, so that the refusals below come from the moves.
    ASSERT_EQ(p.Check(), "");
    Table t(p);
    const PileRef t0{PileRef::Kind::Tableau, 0}, t1{PileRef::Kind::Tableau, 1}, t3{PileRef::Kind::Tableau, 3},
        t4{PileRef::Kind::Tableau, 4}, t5{PileRef::Kind::Tableau, 5}, hearts{PileRef::Kind::Foundation, 2},
        spades{PileRef::Kind::Foundation, 3};
    std::string why;
    EXPECT_FALSE(t.MoveCard(Card("6C"), t1, &why)) << "black on black";
    EXPECT_FALSE(t.MoveCard(Card("KC"), t3, &why)) << "face down";
    EXPECT_FALSE(t.MoveCard(Card("7S"), spades, &why)) << "no Six of Spades home";
    // Hearts are home up to the Six, so the Seven would fit; its place in the stock is what
    // forbids it.
    EXPECT_FALSE(t.MoveCard(Card("7H"), hearts, &why)) << "in the stock";

    ASSERT_TRUE(t.MoveCard(Card("7C"), t3, &why)) << why;
    EXPECT_EQ(t.GetPosition().tableau[0].back().card, Card("8C"));
    EXPECT_TRUE(t.GetPosition().tableau[0].back().faceUp) << "the card left on top turns face up";

    ASSERT_TRUE(t.Draw());
    // 7H, written last in the stock, was drawn first. It goes on the 8C uncovered above, and the
    // 6S then leaves column 5 empty for the check that follows.
    ASSERT_TRUE(t.MoveCard(Card("7H"), t0, &why)) << why;
    ASSERT_TRUE(t.MoveCard(Card("6S"), t0, &why)) << why;
    EXPECT_FALSE(t.MoveCard(Card("7H"), t5, &why)) << "an empty column takes only a King";
    // A run goes with the card it is moved by.
    ASSERT_TRUE(t.MoveCard(Card("8C"), t4, &why)) << why;
    // Five cards were there and the run 8C 7H 6S adds three.
    EXPECT_EQ(t.GetPosition().tableau[4].size(), 8u);
    EXPECT_FALSE(t.MoveCard(Card("7H"), hearts, &why)) << "a run never goes onto a foundation";
    // A foundation's top comes back down.
    ASSERT_TRUE(t.MoveCard(Card("6H"), t3, &why)) << why;
    // The 6H went on the 7C that was moved to column 3 at the start, which leaves Ace to Five.
    EXPECT_EQ(t.GetPosition().foundations[2].size(), 5u);

    // Only the waste's top card moves.
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(t.Draw());
    // The draws lay 4S, 3S, 2S and AS on the waste in that order, so the Ace covers the Two until
    // it goes home.
    EXPECT_FALSE(t.MoveCard(Card("2S"), spades, &why));
    ASSERT_TRUE(t.MoveCard(Card("AS"), spades, &why)) << why;
    ASSERT_TRUE(t.MoveCard(Card("2S"), spades, &why)) << why;
}

}  // namespace
