#include <benchmark/benchmark.h>

#include <memory>

#include "platform/adverts/AdvertEventThread.h"
#include "platform/adverts/LocalRewardedVideo.h"

// What the stand-in advert network costs the frame thread each frame: the frame
// loop's pump, the death panel's loaded check and the advert screen's status read.
// Target: well under 10 µs a frame, whatever the network is doing: the frame never
// waits for anyone, the advert thread of a window included.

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

// A request answered at once every frame, its event handed out by the pump.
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

// The same through a window's advert thread: the frame hands the event over and takes
// whatever has come back, waiting for neither.
void BM_AdvertFrameWithARequestAnsweredThroughItsThread(benchmark::State& state) {
    platform::LocalRewardedVideoService network({1.0, 0.0, 5.0}, 1, std::make_unique<platform::AdvertEventThread>());
    double now = 0.0;
    for (auto _ : state) {
        network.LoadAd(platform::AdRequest::Builder().AddExtra("npa", "1").Build(), "unit");
        now += 1.0 / 60.0;
        network.Pump(now);
        benchmark::DoNotOptimize(network.CurrentStatus(platform::LocalRewardedVideoService::Extras::Left).loaded);
    }
}
BENCHMARK(BM_AdvertFrameWithARequestAnsweredThroughItsThread);

}  // namespace
