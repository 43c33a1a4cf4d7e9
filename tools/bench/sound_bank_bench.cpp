// The sound bank is synthesised at every start-up, before the first frame: it has to stay
// a small part of the start-up budget (the aim is well under 20 ms for all fifteen clips).
#include <benchmark/benchmark.h>

#include "scene/SoundBank.h"

namespace {

// What the first MakeSfxClips() of a run costs (later calls share its clips).
void BM_MakeSfxClips(benchmark::State& state) {
    for (auto _ : state) {
        for (std::size_t i = 0; i < MusicManager::SFX_COUNT; ++i) {
            engine::AudioClipPtr clip = MakeSfxClip(MusicManager::Sfx(i));
            benchmark::DoNotOptimize(clip.get());
        }
    }
    state.SetLabel("all fifteen clips");
}
BENCHMARK(BM_MakeSfxClips)->Unit(benchmark::kMillisecond);

void BM_MakeSfxClip(benchmark::State& state) {
    auto sfx = MusicManager::Sfx(state.range(0));
    for (auto _ : state) {
        engine::AudioClipPtr clip = MakeSfxClip(sfx);
        benchmark::DoNotOptimize(clip.get());
    }
    state.SetLabel(std::string(MusicManager::SfxName(sfx)));
}
BENCHMARK(BM_MakeSfxClip)->DenseRange(0, int(MusicManager::SFX_COUNT) - 1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
