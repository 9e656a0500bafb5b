#include <benchmark/benchmark.h>

#include "platform/adverts/LocalRewardedVideo.h"

// What the stand-in advert network costs the frame thread each frame: the frame
// loop's pump, the death panel's loaded check and the advert screen's status read.
// Target: well under 10 µs a frame while nothing is due, so adverts never cost a
// frame; a frame in which the worker has something to do pays one hand-over.

namespace {

void BM_AdvertFrameWithNothingDue(benchmark::State& state) {
    platform::LocalRewardedVideoService network({1.0, 1.0, 5.0}, 1);
    network.LoadAd(platform::AdRequest::Builder().Build(), "unit");
    network.Pump(2.0);  // loaded: from here on nothing is due
    double now = 2.0;
    for (auto _ : state) {
        now += 1.0 / 60.0;
        network.Pump(now);
        benchmark::DoNotOptimize(network.IsLoaded());
        benchmark::DoNotOptimize(network.CurrentStatus().showing);
    }
}
BENCHMARK(BM_AdvertFrameWithNothingDue);

// A request answered at once every frame: the worker takes it and the frame waits
// for its answer.
void BM_AdvertFrameWithARequestAnswered(benchmark::State& state) {
    platform::LocalRewardedVideoService network({1.0, 0.0, 5.0}, 1);
    double now = 0.0;
    for (auto _ : state) {
        network.LoadAd(platform::AdRequest::Builder().AddExtra("npa", "1").Build(), "unit");
        now += 1.0 / 60.0;
        network.Pump(now);
    }
}
BENCHMARK(BM_AdvertFrameWithARequestAnswered);

}  // namespace
