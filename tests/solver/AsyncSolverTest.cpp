/*
 * Follows a solver with its own worker from no answer yet, through a finished, replaced or
 * cancelled solve, to its destruction, and then the two things that end a plain solve early, the
 * cancel flag and the budget. Two seeds carry the tests: deal 1 is won within a million states,
 * while deal 3 is still undecided after 5000 and, with limits of zero, keeps a worker running
 * until it is stopped.
 */
#include <gtest/gtest.h>

#include "SolverFixtures.h"
#include "solver/AsyncSolver.h"

namespace {

using namespace solvertest;
using solver::AsyncSolver;
using solver::Position;
using solver::Verdict;

Position RandomDeal(int seed) { return Position::FromDeal(Deal("random", seed, 0), false, false); }

TEST(SolverAsync, GivesTheSameAnswerAsASolveOnTheCallersThread) {
    AsyncSolver async;
    EXPECT_EQ(async.Poll(), nullptr) << "nothing started yet";
    const Position p = RandomDeal(1);
    async.Start(p, {0, 1'000'000});
    const auto answer = async.Wait();
    ASSERT_NE(answer, nullptr);
    const solver::Result direct = SolveWithin(p, 1'000'000);
    EXPECT_EQ(answer->verdict, direct.verdict);
    EXPECT_EQ(answer->solution, direct.solution);
    EXPECT_EQ(async.Poll(), answer) << "a finished answer stays readable";
    EXPECT_FALSE(async.IsBusy());
}

TEST(SolverAsync, ANewStartDropsTheSolveStillRunning) {
    AsyncSolver async;
    // A deal that keeps the solver busy past any wait of this test, then one it decides.
    async.Start(RandomDeal(3), {0, 0});
    EXPECT_TRUE(async.IsBusy());
    const Position quick = RandomDeal(1);
    async.Start(quick, {0, 1'000'000});
    const auto answer = async.Wait();
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->verdict, Verdict::Won);
    // Checked against the second deal, so an answer left over from the dropped one would be
    // refused.
    EXPECT_EQ(Umpire(quick, answer->solution), "");
}

TEST(SolverAsync, CancelLeavesNoAnswer) {
    AsyncSolver async;
    async.Start(RandomDeal(3), {0, 0});
    async.Cancel();
    EXPECT_EQ(async.Wait(), nullptr);
    EXPECT_EQ(async.Poll(), nullptr);
    EXPECT_FALSE(async.IsBusy());
    // And it starts again afterwards.
    async.Start(RandomDeal(1), {0, 1'000'000});
    const auto answer = async.Wait();
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->verdict, Verdict::Won);
}

TEST(SolverAsync, ADestroyedSolverStopsItsWorker) {
    // A solve without limits must end when its owner goes: the destructor cancels and joins.
    auto async = std::make_unique<AsyncSolver>();
    async->Start(RandomDeal(3), {0, 0});
    async.reset();
    // Getting here is the result: a worker that did not stop would hold up the reset above.
    SUCCEED();
}

TEST(SolverCancel, ARaisedFlagStopsTheSolve) {
    const std::atomic<bool> cancel{true};
    const solver::Result r = solver::Solve(RandomDeal(3), {0, 0}, &cancel);
    EXPECT_EQ(r.verdict, Verdict::Undecided);
    EXPECT_TRUE(r.cancelled);
}

TEST(SolverBudget, ASmallBudgetLeavesAHardDealUndecided) {
    const solver::Result r = SolveWithin(RandomDeal(3), 5000);
    EXPECT_EQ(r.verdict, Verdict::Undecided);
    EXPECT_FALSE(r.cancelled);
    // The solver may overrun its budget, but by no more than 1000 states here.
    EXPECT_GE(r.states, 5000u);
    EXPECT_LE(r.states, 6000u);
}

}  // namespace
