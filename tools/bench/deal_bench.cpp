// What a frame of the deal costs: 52 cards sliding out to their piles 0.03 s apart, the
// face-up ones turning over on the way, every moving card with its shadow, on the real
// game scene at 1080 x 1920. One iteration is one whole deal, frame by frame until the
// last card lies still; the counters give the time of one frame, in processor time and on
// the clock, and its share of a 60 Hz frame (16.67 ms). The software renderer is the worst case (no graphics
// card), and what a screenshot costs; the first benchmark leaves it out to show the game's own share.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include "engine/Draw.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "flow/Game.h"
#include "fx/CoroutinesManager.h"
#include "scene/GameScene.h"
#include "ui/Settings.h"

namespace {

constexpr int WIDTH = 1080, HEIGHT = 1920;
constexpr float FRAME = 1.f / 60;
// After the deal animation ends, the last card is still sliding for 0.15 s.
constexpr int SETTLE_FRAMES = 12;

struct Table {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "quenlow-deal-bench";
    engine::Scene scene;
    Game* game = nullptr;
    int seed = 0;

    Table() {
        engine::Log::SetStderr(false);
        std::filesystem::create_directories(folder);
        BuildGameScene(scene, {folder.string(), WIDTH, HEIGHT});
        scene.Step(FRAME);
        game = Game::Instance();
        Settings::Instance()->SetIsDrawThree(false);
    }
    ~Table() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Clears the table and deals the next seed; the first card leaves at once. The game
    // keeps a new deal on disk once it has landed; `withSave` false leaves that write out,
    // to show the frames' own cost.
    bool withSave = true;
    void StartDeal() {
        game->forcedDeal = Game::DealKind::Random;
        game->StartGame(seed++, false, false, false);
        if (!withSave)
            if (CoroutinesManager* holder = CoroutinesManager::Instance()) CoroutinesManager::Stop(holder->gameSaver);
    }
    void Build(engine::DrawList& list) {
        engine::Canvas* canvas = engine::Canvas::Main();
        list.Clear();
        list.SetView(canvas->ScaleFactor(), canvas->PixelWidth(), canvas->PixelHeight());
        list.AddTree(scene.Root());
    }
};

// Seconds of processor time this thread has used: the machine may be busy with other
// work, and a frame's cost is what it asks of one core.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Frames {
    double count = 0, cpu = 0, wall = 0;
};

// Runs one deal frame by frame through `frame`, adding up the frames and their times.
template <class Frame>
void DealFrames(Table& table, benchmark::State& state, Frames& frames, Frame&& frame) {
    state.PauseTiming();
    table.StartDeal();
    state.ResumeTiming();
    auto wall = std::chrono::steady_clock::now();
    double cpu = ThreadSeconds();
    for (int settled = 0; settled < SETTLE_FRAMES; ++frames.count) {
        frame();
        if (!table.game->spawning) ++settled;
    }
    frames.cpu += ThreadSeconds() - cpu;
    frames.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
}

void Report(benchmark::State& state, const Frames& frames, std::size_t quads) {
    const double cpu = frames.cpu / frames.count, wall = frames.wall / frames.count;
    state.counters["frames_per_deal"] = frames.count / double(state.iterations());
    state.counters["cpu_ms_per_frame"] = cpu * 1e3;
    state.counters["cpu_share_of_60Hz"] = cpu * 60;
    state.counters["wall_ms_per_frame"] = wall * 1e3;
    state.counters["wall_share_of_60Hz"] = wall * 60;
    state.counters["quads"] = double(quads);
}

// Argument 1: with the save the game makes once the deal has landed; 0: without it.
void BM_DealFrameStepAndDrawList(benchmark::State& state) {
    Table table;
    table.withSave = state.range(0) != 0;
    engine::DrawList list;
    Frames frames;
    for (auto _ : state) {
        DealFrames(table, state, frames, [&] {
            table.scene.Step(FRAME);
            table.Build(list);
            benchmark::DoNotOptimize(list.Quads().data());
        });
    }
    Report(state, frames, list.Size());
}
BENCHMARK(BM_DealFrameStepAndDrawList)->ArgName("save")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_DealFrameSoftwareRender1080x1920(benchmark::State& state) {
    Table table;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!sdl) {
        state.SkipWithError("no software renderer");
        if (surface) SDL_FreeSurface(surface);
        return;
    }
    auto renderer = std::make_unique<engine::Renderer>(sdl);
    engine::DrawList list;
    Frames frames;
    for (auto _ : state) {
        DealFrames(table, state, frames, [&] {
            table.scene.Step(FRAME);
            table.Build(list);
            renderer->Render(list);
            SDL_RenderFlush(sdl);
        });
    }
    Report(state, frames, list.Size());
    state.counters["uploads"] = double(renderer->Uploads());
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_DealFrameSoftwareRender1080x1920)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
