// What a frame costs when only what changed is drawn again, as a machine without a
// graphics card draws the window: the real game scene at the window's default size
// (540 x 960), a dealt table, and one change a frame: the hint's light fading, a card
// carried a few pixels, the clock's text (the game's clock runs as in play, a new second
// every sixty frames). One iteration is one frame: the scene stepped, the list built, the
// damage found, those rectangles drawn by the software renderer into a surface in the
// window's pixel format; what the display costs besides is left out. The counter gives
// the share of the screen drawn.
#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/Damage.h"
#include "engine/Draw.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "flow/Game.h"
#include "scene/GameScene.h"
#include "table/Card.h"
#include "table/CardsStack.h"

namespace {

constexpr int WIDTH = 540, HEIGHT = 960;
constexpr float FRAME = 1.f / 60;

struct Table {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "quenlow-redraw-bench";
    engine::Scene scene;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<engine::Renderer> renderer;
    engine::DrawList list;
    engine::Damage damage;
    double drawn = 0;  // screens' worth of pixels drawn

    Table() {
        engine::Log::SetStderr(false);
        std::filesystem::create_directories(folder);
        BuildGameScene(scene, {folder.string(), WIDTH, HEIGHT});
        scene.Step(FRAME);
        Game* game = Game::Instance();
        game->forcedDeal = Game::DealKind::Random;
        game->StartGame(0, false, false, false);
        for (int i = 0; i < 240; ++i) scene.Step(FRAME);  // the deal lands
        // No hint, no clock of its own: each benchmark makes the one change it measures.
        game->StopHintTimer();
        surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGB888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        renderer = std::make_unique<engine::Renderer>(sdl);
        Frame();
    }
    ~Table() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    void Frame() {
        scene.Step(FRAME);
        engine::Canvas* canvas = engine::Canvas::Main();
        list.Clear();
        list.SetView(canvas->ScaleFactor(), canvas->PixelWidth(), canvas->PixelHeight());
        list.AddTree(scene.Root());
        const std::vector<engine::PixelRect>& rects = damage.Track(list);
        long long area = 0;
        for (const engine::PixelRect& r : rects) area += r.Area();
        drawn += double(area) / (double(WIDTH) * HEIGHT);
        if (!rects.empty()) renderer->Render(list, rects);
        SDL_RenderFlush(sdl);
    }
    void Report(benchmark::State& state) {
        state.counters["screen_share_drawn"] = drawn / double(state.iterations());
    }
};

// The idle hint on the first column's card, its light going up and down.
void BM_HintBlinkFrame(benchmark::State& state) {
    Table table;
    Game* game = Game::Instance();
    Game::state = Game::State::Game;  // a hint shows in a game under way
    engine::Ref<engine::Image> light;
    // The shadow goes after its two blinks: shown again then.
    auto show = [&] {
        game->CreateHintShadow(CardsStack::Instance[3].Get(), true);
        light = engine::Ref<engine::Image>(Game::hintShadow ? Game::hintShadow->GetComponent<engine::Image>()
                                                            : nullptr);
    };
    show();
    if (!light) {
        state.SkipWithError("no hint shadow");
        return;
    }
    table.Frame();
    table.drawn = 0;
    int i = 0;
    for (auto _ : state) {
        if (!light) show();
        light->SetColor({1, 1, 1, float(i++ % 30) / 30.f});
        table.Frame();
    }
    table.Report(state);
}
BENCHMARK(BM_HintBlinkFrame)->Unit(benchmark::kMicrosecond);

// The top card of the fourth column carried across the table, three pixels a frame.
void BM_CarriedCardFrame(benchmark::State& state) {
    Table table;
    engine::SceneObject* card = CardsStack::Instance[3]->GetLastCard()->Object();
    card->SetAsLastSibling();
    const engine::Vec2 home = card->AnchoredPosition();
    table.Frame();
    table.drawn = 0;
    int i = 0;
    for (auto _ : state) {
        card->SetAnchoredPosition({home.x + float(i++ % 100) * 6 - 300, home.y - 200});
        table.Frame();
    }
    table.Report(state);
}
BENCHMARK(BM_CarriedCardFrame)->Unit(benchmark::kMicrosecond);

// The clock's text, a new second every frame.
void BM_ClockFrame(benchmark::State& state) {
    Table table;
    Game* game = Game::Instance();
    table.drawn = 0;
    int i = 0;
    for (auto _ : state) {
        game->SetGameTime(float(i++ % 600));
        table.Frame();
    }
    table.Report(state);
}
BENCHMARK(BM_ClockFrame)->Unit(benchmark::kMicrosecond);

// A frame with nothing to show: what an idle wake costs the game itself.
void BM_UnchangedFrame(benchmark::State& state) {
    Table table;
    table.drawn = 0;
    for (auto _ : state) table.Frame();
    table.Report(state);
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
