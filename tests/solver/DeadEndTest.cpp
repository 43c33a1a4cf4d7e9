// The static test that a position is lost, held to the complete search: it must never call
// a position lost that the search wins, and it should call lost a fair share of the
// positions random play runs into.
#include <gtest/gtest.h>

#include "SolverFixtures.h"
#include "solver/Board.h"
#include "solver/DeadEnd.h"
#include "solver/Table.h"

namespace {

using namespace solvertest;
using solver::Position;
using solver::Verdict;

bool Dead(const Position& p) { return solver::detail::ProvenDead(solver::detail::Board(p)); }

// Every position on a winning line can be won, so none of them may be called lost.
TEST(DeadEnd, NeverOnAWinningLine) {
    int checked = 0;
    for (int seed = 1; seed <= 40; ++seed)
        for (int mode = 0; mode < 3; ++mode) {
            const bool drawThree = mode > 0, vegas = mode == 2;
            const Position start = Position::FromDeal(Deal("random", seed, 0), drawThree, vegas);
            const solver::Result r = SolveWithin(start, 300'000);
            if (r.verdict != Verdict::Won) continue;
            solver::Table table(start);
            for (std::size_t i = 0; i <= r.solution.size(); ++i) {
                ASSERT_FALSE(Dead(table.GetPosition()))
                    << "random " << seed << " mode " << mode << " before step " << i + 1;
                ++checked;
                if (i < r.solution.size()) {
                    ASSERT_TRUE(table.Apply(r.solution[i]));
                }
            }
        }
    EXPECT_GT(checked, 10'000);
}

struct Sweep {
    int positions = 0;
    int dead = 0;
    int confirmedLost = 0;
};

// Random play from random deals, in every mode; each position the play passes that the
// test calls lost is searched, and the search must not win it.
Sweep SweepRandomPlay(int firstSeed, int deals, int steps, std::uint64_t states) {
    Sweep sweep;
    for (int seed = firstSeed; seed < firstSeed + deals; ++seed) {
        const bool drawThree = seed % 2 == 0, vegas = seed % 3 == 0;
        const Position start = Position::FromDeal(Deal("random", seed, 0), drawThree, vegas);
        std::vector<Position> passed;
        PlayRandomly(start, steps, unsigned(seed), &passed);
        bool deadBefore = false;
        for (const Position& p : passed) {
            ++sweep.positions;
            if (!Dead(p)) {
                // Lost stays lost: whatever follows a position called lost is lost too, but
                // the test may miss it; it must not call a winnable one lost, checked below.
                continue;
            }
            ++sweep.dead;
            // Each walk is searched at the first position called lost and then every tenth,
            // which keeps the search's share of the time small.
            if (deadBefore && sweep.dead % 10 != 0) continue;
            deadBefore = true;
            const solver::Result r = SolveWithin(p, states);
            EXPECT_NE(r.verdict, Verdict::Won)
                << "random " << seed << (drawThree ? " draw three" : " draw one") << (vegas ? " Vegas" : "");
            sweep.confirmedLost += r.verdict == Verdict::Lost;
        }
    }
    return sweep;
}

TEST(DeadEnd, NeverCallsAWinnablePositionLost) {
    const Sweep s = SweepRandomPlay(1, 60, 120, 200'000);
    EXPECT_GT(s.dead, 100);
    EXPECT_GT(s.confirmedLost, 30);
    RecordProperty("positions", s.positions);
}

// The same on many more deals, run by hand (--gtest_also_run_disabled_tests): it takes
// some minutes.
TEST(DeadEnd, DISABLED_NeverCallsAWinnablePositionLostOnManyDeals) {
    const Sweep s = SweepRandomPlay(1000, 3000, 200, 2'000'000);
    std::printf("positions %d, called lost %d, searched and lost %d\n", s.positions, s.dead, s.confirmedLost);
}

}  // namespace
