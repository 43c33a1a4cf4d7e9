// What the static test that a position is lost costs per call, and how often it answers
// lost: on the game's random deals as dealt (counter dead_%: the share proven lost at the
// very start), and on positions the solver's own moves reach from them, taken at random as
// a search would meet them. The 200 deals stay in the cache, as the search's one board does;
// the 10,000 give the share.
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "rules/Deals.h"
#include "solver/Board.h"
#include "solver/DeadEnd.h"

namespace {

using solver::detail::Board;

std::vector<Board> Deals(int count, bool drawThree) {
    std::vector<Board> boards;
    for (int seed = 1; seed <= count; ++seed)
        boards.emplace_back(solver::Position::FromDeal(rules::DealRandom(seed), drawThree, false));
    return boards;
}

// Boards met along random walks of the solver's moves, safe moves home played at once.
std::vector<Board> Walks(int deals, int steps, bool drawThree) {
    std::vector<Board> boards;
    std::uint64_t state = 12345;
    std::vector<solver::detail::Move> moves;
    for (int seed = 1; seed <= deals; ++seed) {
        Board board(solver::Position::FromDeal(rules::DealRandom(seed), drawThree, false));
        board.SetPlain(true);
        for (int k = 0; k < steps; ++k) {
            solver::detail::Move move;
            solver::detail::Undo undo;
            while (board.FindSafeMove(move)) board.Do(move, undo);
            boards.push_back(board);
            moves.clear();
            board.Generate(moves);
            if (moves.empty()) break;
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            board.Do(moves[std::size_t((state >> 33) % moves.size())], undo);
        }
    }
    return boards;
}

void Measure(benchmark::State& state, const std::vector<Board>& boards) {
    std::int64_t dead = 0;
    for (auto _ : state) {
        dead = 0;
        for (const Board& board : boards) dead += solver::detail::ProvenDead(board);
        benchmark::DoNotOptimize(dead);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(boards.size()));
    state.counters["positions"] = double(boards.size());
    state.counters["dead_%"] = 100.0 * double(dead) / double(boards.size());
    state.counters["ns_per_call"] =
        benchmark::Counter(double(state.iterations()) * double(boards.size()) * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DeadAtTheDeal(benchmark::State& state) {
    const auto boards = Deals(int(state.range(1)), state.range(0) == 3);
    Measure(state, boards);
}
BENCHMARK(BM_DeadAtTheDeal)
    ->Args({1, 10'000})
    ->Args({3, 10'000})
    ->Args({1, 200})
    ->ArgNames({"draw", "deals"});

void BM_DeadAlongPlay(benchmark::State& state) {
    const auto boards = Walks(int(state.range(1)), 60, state.range(0) == 3);
    Measure(state, boards);
}
BENCHMARK(BM_DeadAlongPlay)->Args({1, 300})->Args({3, 300})->ArgNames({"draw", "deals"});

}  // namespace

BENCHMARK_MAIN();
