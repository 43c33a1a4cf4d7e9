// The game's own deals: the winnable generators at complexity 0, and positions reached by
// play from random deals. Every solution is replayed by the umpire.
#include <gtest/gtest.h>

#include "SolverFixtures.h"
#include "solver/Table.h"

namespace {

using namespace solvertest;
using solver::Position;
using solver::Verdict;

constexpr std::uint64_t STATES = 4'000'000;

void ExpectWon(const Position& p, const std::string& what) {
    const solver::Result r = SolveWithin(p, STATES);
    ASSERT_EQ(r.verdict, Verdict::Won) << what;
    EXPECT_EQ(Umpire(p, r.solution), "") << what;
}

TEST(SolverDeals, EveryEasyDealAtComplexityZeroIsWonDrawingOne) {
    for (int seed = 0; seed < 150; ++seed)
        ExpectWon(Position::FromDeal(Deal("easy", seed, 0), false, false), "easy " + std::to_string(seed));
}

// Built backwards, a hard deal is won at once drawing one: the tableau holds the Aces to
// Sevens, which go home as they were laid, and every card of the stock is in reach.
TEST(SolverDeals, EveryHardDealAtComplexityZeroIsWonDrawingOne) {
    for (int seed = 0; seed < 150; ++seed)
        ExpectWon(Position::FromDeal(Deal("hard", seed, 0), false, false), "hard " + std::to_string(seed));
}

// Drawing three, the shared random source shuffles the stock of a hard deal after it is
// built, and a few orders leave no card of the stock to play: with the Aces to Sevens home
// the columns are empty, none of the cards shown in a pass is an Eight or a King, and a pass
// that plays nothing shows the same cards again. Here: the Nine of Diamonds, Nine of Clubs,
// Queen of Hearts, Nine of Hearts, Ten of Hearts, Jack of Spades, Jack of Diamonds and Ten
// of Diamonds, pass after pass.
TEST(SolverDeals, AHardDealAtComplexityZeroCanBeLostDrawingThree) {
    const Position p = Position::FromDeal(Deal("hard", 214, 0), true, false);
    const solver::Result r = SolveWithin(p, STATES);
    EXPECT_EQ(r.verdict, Verdict::Lost);
    int won = 0;
    for (int seed = 0; seed < 150; ++seed) {
        const solver::Result s = SolveWithin(Position::FromDeal(Deal("hard", seed, 0), true, false), STATES);
        ASSERT_NE(s.verdict, Verdict::Undecided) << seed;
        won += s.verdict == Verdict::Won;
    }
    EXPECT_GT(won, 135);
}

TEST(SolverDeals, PositionsReachedAlongASolutionAreWon) {
    for (int seed = 1; seed <= 8; ++seed)
        for (bool drawThree : {false, true}) {
            const Position start = Position::FromDeal(Deal("random", seed, 0), drawThree, false);
            const solver::Result first = SolveWithin(start, 500'000);
            if (first.verdict != Verdict::Won) continue;
            solver::Table table(start);
            const std::size_t half = first.solution.size() / 2;
            for (std::size_t i = 0; i < half; ++i) ASSERT_TRUE(table.Apply(first.solution[i]));
            ExpectWon(table.GetPosition(), "half way through random " + std::to_string(seed));
        }
}

TEST(SolverDeals, PositionsReachedByRandomPlayAgreeWithTheirDeal) {
    for (int seed = 1; seed <= 15; ++seed)
        for (bool vegas : {false, true}) {
            const bool drawThree = seed % 2 == 0;
            const Position start = Position::FromDeal(Deal("random", seed, 0), drawThree, vegas);
            const solver::Result atStart = SolveWithin(start, 500'000);
            const Position reached = PlayRandomly(start, 30, unsigned(seed));
            ASSERT_EQ(reached.Check(), "");
            const solver::Result r = SolveWithin(reached, 500'000);
            const std::string what = "random " + std::to_string(seed) + (vegas ? " Vegas" : "");
            // Play cannot make a lost deal winnable.
            if (r.verdict == Verdict::Won) {
                EXPECT_NE(atStart.verdict, Verdict::Lost) << what;
                EXPECT_EQ(Umpire(reached, r.solution), "") << what;
            }
        }
}

}  // namespace
