// What the solver's work in the game costs the frame and the player.
//
// The look at the table: every frame the watch compares a few counters of the table and asks
// its worker, without waiting, whether an answer is there; after a move it reads the table,
// settles what it knows without a search, and hands the position to the worker. These are
// timed on the frame's own thread, with the solver busy on its worker or idle.
//
// Proven deals: a new game takes a deal the worker found ahead of it, so its start costs
// what a generator's deal costs. How long the worker needs to find one (candidates solved
// one after another until one is won) is timed too, per complexity: that is how soon after
// the options change a proven deal is ready.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "flow/Game.h"
#include "flow/ProvenDeals.h"
#include "flow/TablePosition.h"
#include "flow/WinnableLedger.h"
#include "flow/WinnableWatch.h"
#include "scene/GameScene.h"
#include "solver/Solver.h"
#include "storage/GameData.h"
#include "storage/WinnableOptions.h"
#include "table/Card.h"
#include "table/ClosedStack.h"
#include "table/Step.h"
#include "ui/Settings.h"

namespace {

constexpr float FRAME = 1.f / 60;

struct Table {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "quenlow-winnable-bench";
    engine::Scene scene;
    Game* game = nullptr;
    WinnableWatch* watch = nullptr;

    Table() {
        engine::Log::SetStderr(false);
        std::filesystem::create_directories(folder);
        BuildGameScene(scene, {folder.string(), 1080, 1920});
        scene.Step(FRAME);
        game = Game::Instance();
        watch = WinnableWatch::Instance();
        WinnableOptions::SetLineOn(true);
        WinnableOptions::SetProvenDealsOn(false);
        Settings::Instance()->SetIsDrawThree(false);
    }
    ~Table() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    void Deal(int seed) {
        game->forcedDeal = Game::DealKind::Random;
        game->StartGame(seed, false, false, false);
        game->forcedDeal = Game::DealKind::ByShare;
        for (int i = 0; i < 150; ++i) scene.Step(FRAME);  // the deal animation
    }
    // Frames until the solver has nothing left to look at.
    void SettleLooks() {
        scene.Step(FRAME);
        while (watch->IsLooking()) {
            watch->WaitForLook();
            scene.Step(FRAME);
        }
    }
    void DrawOrTurnOver() {
        ClosedStack* stock = ClosedStack::Instance.Get();
        if (Card* top = stock->GetLastCard())
            top->DrawFromStock();
        else
            stock->Clicked();
    }
};

// Every frame of a game left on the table: nothing changed, the answer already taken.
void BM_WatchFrame_NothingChanged(benchmark::State& state) {
    Table table;
    table.Deal(2);
    table.SettleLooks();
    for (auto _ : state) table.watch->Update();
    state.counters["answer_known"] = table.watch->CurrentAnswer() != WinnableWatch::Answer::Unknown;
}
BENCHMARK(BM_WatchFrame_NothingChanged);

// Every frame while the worker searches: the frame only finds that there is no answer yet.
// Seed 3 of draw one takes the solver more than three seconds; its time is not limited here,
// only its memory.
void BM_WatchFrame_WhileTheSolverSearches(benchmark::State& state) {
    Table table;
    table.watch->limits = {0, 10'000'000};
    table.Deal(3);
    for (auto _ : state) table.watch->Update();
    state.counters["still_looking"] = table.watch->IsLooking();
}
BENCHMARK(BM_WatchFrame_WhileTheSolverSearches);

// The frame after a move: the table read, what is known settled, the position handed to the
// worker (cancelling the look before). Draws and turn-overs through a deal, a new deal when
// the stock has gone round four times; the move itself is not timed.
void BM_WatchFrame_AfterAMove(benchmark::State& state) {
    Table table;
    int seed = 100, moves = 0;
    table.Deal(seed);
    table.watch->Update();
    std::int64_t asked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (++moves == 100) {
            table.Deal(++seed);
            table.watch->Update();
            moves = 0;
        }
        table.DrawOrTurnOver();
        state.ResumeTiming();
        table.watch->Update();
        asked += table.watch->IsLooking();
    }
    state.counters["share_handed_to_the_worker"] = double(asked) / double(state.iterations());
}
BENCHMARK(BM_WatchFrame_AfterAMove);

// What the frame after a move costs when nothing is known of the position: reading the
// table, the ledger's checks, and the hand-over to the worker.
void BM_LookStart_Unknown(benchmark::State& state) {
    Table table;
    table.Deal(3);
    solver::AsyncSolver worker;
    for (auto _ : state) {
        std::optional<solver::Position> position = tableposition::Read(false, false);
        WinnableLedger ledger;
        if (ledger.Arrive(*position, int(Step::Steps.size()))) worker.Start(*position, {2000, 1'500'000});
    }
}
BENCHMARK(BM_LookStart_Unknown);

// A new game of the share, with a proven deal ready, against the generator's own deal.
void StartGames(benchmark::State& state, bool proven) {
    Table table;
    GameData::Instance()->SetWinningDeal(100);
    GameData::Instance()->SetComplexity(40);
    WinnableOptions::SetProvenDealsOn(proven);
    ProvenDeals* maker = ProvenDeals::Instance();
    int seed = 1, provenDeals = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 150; ++i) table.scene.Step(FRAME);
        while (proven && !maker->IsReady(ProvenDeals::CurrentKind())) {
            maker->WaitForCandidate();
            table.scene.Step(FRAME);
        }
        state.ResumeTiming();
        table.game->StartGame(seed++, false, false, false);
        state.PauseTiming();
        provenDeals += ProvenDeals::TableIsProven();
        state.ResumeTiming();
    }
    state.counters["proven_share"] = double(provenDeals) / double(state.iterations());
}
void BM_StartGame_ProvenDeal(benchmark::State& state) { StartGames(state, true); }
void BM_StartGame_GeneratorsDeal(benchmark::State& state) { StartGames(state, false); }
BENCHMARK(BM_StartGame_ProvenDeal)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_StartGame_GeneratorsDeal)->Unit(benchmark::kMicrosecond)->Iterations(200);

// How long the worker takes to find a proven deal: candidates of the generator at that
// complexity, solved in turn within the candidate's budget, until one is won. Arguments:
// draw three (0 or 1) and the complexity. The counters give the median and worst time to a
// deal, and the candidates it took on average.
void BM_FindProvenDeal(benchmark::State& state) {
    ProvenDeals::Kind kind{state.range(0) == 1, false, int(state.range(1))};
    const solver::Limits limits{ProvenDeals::CANDIDATE_MILLIS, ProvenDeals::CANDIDATE_STATES};
    int seed = 1;
    std::vector<double> times;
    double candidates = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int tried = 1;; ++tried) {
            rules::DeckSerialized deck = ProvenDeals::Candidate(kind, seed++);
            solver::Result result =
                solver::Solve(solver::Position::FromDeal(deck, kind.drawThree, kind.vegas), limits);
            if (result.verdict == solver::Verdict::Won || tried == ProvenDeals::MAX_CANDIDATES) {
                candidates += tried;
                break;
            }
        }
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.counters["worst_ms"] = times.back();
    state.counters["candidates"] = candidates / double(state.iterations());
}
BENCHMARK(BM_FindProvenDeal)
    ->ArgsProduct({{0, 1}, {30, 40, 60, 100}})
    ->ArgNames({"draw3", "complexity"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
