#include <benchmark/benchmark.h>

#include "content/Sounds.h"

// Every sound and both music loops are made at start-up: the whole set should take
// well under 50 ms, so the window opens without a noticeable wait.
static void BM_SynthesiseAllSoundClips(benchmark::State& state) {
    for (auto _ : state) {
        content::SoundClips clips = content::SynthesiseSoundClips();
        benchmark::DoNotOptimize(clips.gameMusic.samples.data());
    }
}
BENCHMARK(BM_SynthesiseAllSoundClips)->Unit(benchmark::kMillisecond);
