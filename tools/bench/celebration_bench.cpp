// The heaviest moment of the game: the fireworks, a card show of seventy cards with their
// physics bodies, over the table, drawn at 1080x1920 by the software renderer (the worst
// case: a machine without a graphics card). Reported per frame and as a share of a 60 Hz
// frame.
#include <chrono>
#include <filesystem>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/Draw.h"
#include "engine/Graphics.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "flow/Game.h"
#include "fx/CardsAnimationManager.h"
#include "fx/Rocket.h"
#include "scene/Celebrations.h"
#include "scene/GameScene.h"
#include "scene/TablePictures.h"
#include "ui/UI.h"

namespace {

void StartShow(engine::SceneObject* parent) {
    engine::SceneObject* figure =
        celebrations::MakeFigure(parent, CardsAnimationManager::Type::YouWin, TablePictures::Instance());
    auto* show = figure->GetComponent<CardsAnimationManager>();
    show->StartRoutine(show->StartAnimation());
}

// state.range(0): 1 rasterises each frame with the software renderer, 0 stops at the draw
// list (what the game itself spends; a graphics card does the rest).
void BM_CelebrationFrame1080x1920(benchmark::State& state) {
    const bool raster = state.range(0) != 0;
    std::string folder = (std::filesystem::temp_directory_path() / "quenlow-bench").string();
    std::filesystem::create_directories(folder);
    engine::Scene scene;
    BuildGameScene(scene, {folder, 1080, 1920});
    Game* game = Game::Instance();
    game->forcedDeal = Game::DealKind::Random;
    game->StartGame(1, false, false, false);
    for (int i = 0; i < 150; ++i) scene.Step(1.f / 60);
    engine::SceneObject* canvasObject = engine::Canvas::Main()->Object();
    celebrations::MakeRockets(canvasObject, TablePictures::Instance());
    scene.Step(1.f / 60);

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    auto renderer = std::make_unique<engine::Renderer>(sdl);
    engine::DrawList list;
    int frame = 0;
    auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // A show lasts about eight seconds; the fireworks fire again every four.
        if (frame % 480 == 0) StartShow(canvasObject);
        if (frame % 240 == 0) Rocket::StartShooting();
        ++frame;
        scene.Step(1.f / 60);
        list.Clear();
        engine::Canvas* canvas = engine::Canvas::Main();
        list.SetView(canvas->ScaleFactor(), canvas->PixelWidth(), canvas->PixelHeight());
        list.AddTree(scene.Root());
        if (raster) {
            renderer->Render(list);
            SDL_RenderFlush(sdl);
        }
    }
    state.counters["quads"] = double(list.Size());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    state.counters["percent_of_60Hz_frame"] = 100.0 * (seconds / double(state.iterations())) * 60.0;
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_CelebrationFrame1080x1920)->Arg(0)->Arg(1)->ArgName("raster")->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
