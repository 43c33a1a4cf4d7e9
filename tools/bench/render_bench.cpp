// What a busy frame costs on our side: a hundred images sliding across a 1080x1920 table,
// the scene stepped, the draw list built, and (separately) rasterised by the software
// renderer into a surface the size of the screen, as a screenshot does.
#include <cmath>
#include <memory>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/Draw.h"
#include "engine/Graphics.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

constexpr int COUNT = 100;

// Moves its object back and forth along a line, like a card sliding to its pile.
struct Slide : Component {
    Vec2 from, to;
    float phase = 0;
    void Update() override {
        phase += Time::DeltaTime();
        float t = 0.5f - 0.5f * std::cos(phase * 3.f);
        Object()->SetAnchoredPosition(Lerp(from, to, t));
    }
};

struct Table {
    Scene scene;
    Canvas* canvas;
    PicturePtr face;
    explicit Table(bool pictures) {
        SceneObject* top = scene.CreateObject("Canvas");
        canvas = top->AddComponent<Canvas>();
        canvas->SetScreenSize(1080, 1920);
        SceneObject* back = scene.CreateObject("Background", top);
        back->SetSize(top->Size());
        back->AddComponent<Image>()->SetColor(Color::Hex(0x1B5E20));
        auto picture = std::make_shared<Picture>(140, 196);
        std::fill(picture->pixels.begin(), picture->pixels.end(), Picture::Pack(250, 250, 245, 255));
        face = picture;
        SpritePtr sprite = MakeSprite(face);
        for (int i = 0; i < COUNT; ++i) {
            SceneObject* card = scene.CreateObject("Card", top);
            card->SetSize({140, 196});
            Image* image = card->AddComponent<Image>();
            if (pictures)
                image->SetSprite(sprite);
            else
                image->SetColor(Color::Hex(0xFAFAF5));
            Slide* slide = card->AddComponent<Slide>();
            slide->from = {-450.f + 9 * i, -800.f + 16 * i};
            slide->to = {450.f - 9 * i, 800.f - 16 * i};
            slide->phase = 0.05f * i;
        }
        scene.Step(1.f / 60);
    }
    void Build(DrawList& list) {
        list.Clear();
        list.SetView(canvas->ScaleFactor(), canvas->PixelWidth(), canvas->PixelHeight());
        list.AddTree(scene.Root());
    }
};

void BM_StepAndBuildDrawList(benchmark::State& state) {
    Table table(true);
    DrawList list;
    for (auto _ : state) {
        table.scene.Step(1.f / 60);
        table.Build(list);
        benchmark::DoNotOptimize(list.Quads().data());
    }
    state.counters["quads"] = double(list.Size());
}
BENCHMARK(BM_StepAndBuildDrawList)->Unit(benchmark::kMicrosecond);

// The whole frame into a 1080x1920 surface with the software renderer: a screenshot's
// cost, and the worst case of a machine without a graphics card.
void BM_SoftwareFrame1080x1920(benchmark::State& state) {
    Table table(state.range(0) != 0);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    auto renderer = std::make_unique<Renderer>(sdl);
    DrawList list;
    for (auto _ : state) {
        table.scene.Step(1.f / 60);
        table.Build(list);
        renderer->Render(list);
        SDL_RenderFlush(sdl);
    }
    state.counters["uploads"] = double(renderer->Uploads());
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_SoftwareFrame1080x1920)->Arg(0)->Arg(1)->ArgName("pictures")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
