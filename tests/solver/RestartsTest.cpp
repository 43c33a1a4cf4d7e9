// The restarted looks for a win: the schedule of their lengths, a look begun anew that keeps
// nothing of what it found, the lines they win with, and where they stop.
#include <chrono>

#include <gtest/gtest.h>

#include "SolverFixtures.h"
#include "solver/BestFirst.h"
#include "solver/Board.h"
#include "solver/Restarts.h"

namespace {

using namespace solvertest;
using solver::Position;
using solver::detail::BestFirst;
using solver::detail::Board;
using solver::detail::Played;
using solver::detail::Restarts;
using solver::detail::Undo;

const auto NO_DEADLINE = std::chrono::steady_clock::time_point::max();

// Plays the line on a board of its own: it must end won.
bool LineWins(const Position& position, const std::vector<Played>& line) {
    Board board(position);
    for (const Played& played : line) {
        Undo undo;
        board.Do(played.move, undo);
        if (undo.card != played.card) return false;
    }
    return board.IsWon();
}

bool SameLine(const std::vector<Played>& a, const std::vector<Played>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto &x = a[i].move, &y = b[i].move;
        if (a[i].card != b[i].card || x.kind != y.kind || x.from != y.from || x.to != y.to ||
            x.index != y.index)
            return false;
    }
    return true;
}

TEST(SolverRestarts, ScheduleRepeatsItselfBeforeEachDoubling) {
    const std::vector<std::uint64_t> expected{1, 1, 2, 1, 1, 2, 4, 1, 1, 2, 1, 1, 2, 4, 8, 1, 1, 2};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Restarts::Luby(i + 1), expected[i]) << i + 1;
    EXPECT_EQ(Restarts::Luby(63), 32u);
    EXPECT_EQ(Restarts::Luby(64), 1u);
}

// A look begun anew with a seed goes exactly as a new look with that seed: nothing of the
// positions, the board or the order it had before is left over.
TEST(SolverRestarts, ARestartedLookGoesAsANewOne) {
    for (const bool drawThree : {false, true}) {
        const Position p = Position::FromDeal(Deal("random", 3, 0), drawThree, false);
        BestFirst::Order order;
        order.jitter = 12;
        order.seed = 5;
        BestFirst fresh(p, true, order);
        const auto freshProgress = fresh.Run(5'000, NO_DEADLINE, nullptr);

        order.seed = 9;
        BestFirst reused(p, true, order);
        reused.Run(3'000, NO_DEADLINE, nullptr);
        reused.Restart(5);
        const auto reusedProgress = reused.Run(5'000, NO_DEADLINE, nullptr);
        EXPECT_EQ(reusedProgress, freshProgress) << drawThree;
        EXPECT_EQ(reused.States(), fresh.States()) << drawThree;
        EXPECT_TRUE(SameLine(reused.Line(), fresh.Line())) << drawThree;
    }
}

// Random deals that a single look and the depth-first search did not win within a second:
// the restarts win them within 200,000 positions, with lines that win.
TEST(SolverRestarts, WinDealsASingleLookTakesMillionsOfPositionsOver) {
    struct Case {
        int seed;
        bool drawThree;
    };
    for (const Case c : {Case{261, false}, Case{876, false}, Case{225, true}, Case{768, true}}) {
        const Position p = Position::FromDeal(Deal("random", c.seed, 0), c.drawThree, false);
        Restarts restarts(p, 100);
        ASSERT_EQ(restarts.Run(200'000, NO_DEADLINE, nullptr), Restarts::Progress::Won) << c.seed;
        EXPECT_LE(restarts.States(), 200'000u) << c.seed;
        EXPECT_TRUE(LineWins(p, restarts.Line())) << c.seed;
    }
}

// Stopped by the count of positions, the restarts stop on it, and a later call goes on
// from where they were, to the same win as one call all along.
TEST(SolverRestarts, StopOnTheirCountAndGoOnFromThere) {
    const Position p = Position::FromDeal(Deal("random", 225, 0), true, false);
    Restarts once(p, 100);
    ASSERT_EQ(once.Run(200'000, NO_DEADLINE, nullptr), Restarts::Progress::Won);
    ASSERT_GT(once.States(), 1'000u);

    Restarts bySteps(p, 100);
    auto progress = Restarts::Progress::Paused;
    std::uint64_t limit = 0;
    while (progress == Restarts::Progress::Paused) {
        limit += 137;
        progress = bySteps.Run(limit, NO_DEADLINE, nullptr);
        if (progress == Restarts::Progress::Paused) {
            ASSERT_EQ(bySteps.States(), limit);
        }
    }
    EXPECT_EQ(progress, Restarts::Progress::Won);
    EXPECT_EQ(bySteps.States(), once.States());
    EXPECT_TRUE(SameLine(bySteps.Line(), once.Line()));
}

// A deal whose every line is lost soon: a look sees all it can reach, and the restarts say
// so at once rather than start again and again until the budget is spent.
TEST(SolverRestarts, SayExhaustedWhenOneLookSawEverything) {
    const Position p = Position::FromDeal(Deal("hard", 214, 0), true, false);
    Restarts restarts(p, 100'000);
    EXPECT_EQ(restarts.Run(10'000'000, NO_DEADLINE, nullptr), Restarts::Progress::Exhausted);
    EXPECT_LT(restarts.States(), 100'000u);
}

}  // namespace
