// The cost of drawing the game's pictures: the deck is redrawn whenever the card size
// changes (orientation, window resize), so it has to stay well under a frame's worth of
// waiting at phone and tablet sizes.
#include <cmath>

#include <benchmark/benchmark.h>

#include "scene/CardArt.h"

namespace {

// Cards on screen keep the table's aspect of about 1.4 (140 x 196 on a phone).
int CardHeight(int w) { return int(std::lround(w * 1.4)); }

void BM_Deck(benchmark::State& state) {
    const int w = int(state.range(0)), h = CardHeight(w);
    CardArt::Face(0, 0, w, h);  // opens the fonts outside the timing
    for (auto _ : state) {
        for (int suit = 0; suit < 4; ++suit)
            for (int n = 0; n < 13; ++n) benchmark::DoNotOptimize(CardArt::Face(suit, n, w, h));
    }
    state.SetLabel("52 faces");
}
BENCHMARK(BM_Deck)->Arg(70)->Arg(140)->Arg(280)->Unit(benchmark::kMillisecond);

void BM_Back(benchmark::State& state) {
    const int w = int(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(CardArt::Back(w, CardHeight(w)));
}
BENCHMARK(BM_Back)->Arg(140)->Arg(280)->Unit(benchmark::kMillisecond);

void BM_TablePieces(benchmark::State& state) {
    const int w = int(state.range(0)), h = CardHeight(w);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CardArt::Shadow(w, h));
        benchmark::DoNotOptimize(CardArt::GlowRed(w, h));
        benchmark::DoNotOptimize(CardArt::GlowBlack(w, h));
        benchmark::DoNotOptimize(CardArt::HintShadow(w, h));
        for (int k = 0; k < 4; ++k) benchmark::DoNotOptimize(CardArt::EmptySlot(w, h, CardArt::SlotKind(k)));
    }
}
BENCHMARK(BM_TablePieces)->Arg(140)->Arg(280)->Unit(benchmark::kMillisecond);

void BM_Background(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(CardArt::Background(int(state.range(0)), int(state.range(1))));
}
BENCHMARK(BM_Background)->Args({1080, 1920})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

void BM_Icons(benchmark::State& state) {
    for (auto _ : state)
        for (int i = 0; i < CardArt::ICON_COUNT; ++i)
            benchmark::DoNotOptimize(CardArt::Icon(CardArt::IconKind(i), int(state.range(0))));
}
BENCHMARK(BM_Icons)->Arg(96)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
