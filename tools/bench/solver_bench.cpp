// What the solver costs on the game's random deals, one core: each deal gets a budget of
// one second, as the background look after a move would. One iteration solves the same
// seeds in a row; the counters give the share decided (won or proven lost), the share won,
// the median and the 99th percentile of the time per deal, and the positions searched per
// second. The second benchmark searches a deal that is hard to decide for a fixed number of
// positions, so that its rate of positions per second is comparable from run to run.
#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "rules/Deals.h"
#include "solver/Solver.h"

namespace {

constexpr int FIRST_SEED = 1;

double Percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(q * double(v.size())))];
}

void BM_SolveRandomDeals(benchmark::State& state) {
    const bool drawThree = state.range(0) == 3;
    const int deals = int(state.range(1));
    const solver::Limits limits{1000, 0};
    for (auto _ : state) {
        int decided = 0, won = 0;
        std::uint64_t states = 0;
        double seconds = 0;
        std::vector<double> times;
        for (int seed = FIRST_SEED; seed < FIRST_SEED + deals; ++seed) {
            const auto p = solver::Position::FromDeal(rules::DealRandom(seed), drawThree, false);
            const solver::Result r = solver::Solve(p, limits);
            decided += r.verdict == solver::Verdict::Won || r.verdict == solver::Verdict::Lost;
            won += r.verdict == solver::Verdict::Won;
            states += r.states;
            seconds += r.seconds;
            times.push_back(r.seconds * 1000);
        }
        state.counters["decided_%"] = 100.0 * decided / deals;
        state.counters["won_%"] = 100.0 * won / deals;
        state.counters["median_ms"] = Percentile(times, 0.5);
        state.counters["p99_ms"] = Percentile(times, 0.99);
        state.counters["positions_per_s"] = double(states) / seconds;
    }
}
BENCHMARK(BM_SolveRandomDeals)
    ->Args({1, 300})
    ->Args({3, 300})
    ->ArgNames({"draw", "deals"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void BM_PositionsPerSecond(benchmark::State& state) {
    // Random deal 3, drawn one at a time, takes millions of positions to decide.
    const auto p = solver::Position::FromDeal(rules::DealRandom(3), false, false);
    const solver::Limits limits{0, std::uint64_t(state.range(0))};
    std::uint64_t states = 0;
    double seconds = 0;
    for (auto _ : state) {
        const solver::Result r = solver::Solve(p, limits);
        states += r.states;
        seconds += r.seconds;
    }
    state.counters["positions_per_s"] = double(states) / seconds;
}
BENCHMARK(BM_PositionsPerSecond)->Arg(2'000'000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
