#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/RunArchive.h"
#include "support/TemporaryDirectory.h"

// What the frame that ends a run pays to keep its recording, with the runs folder as
// a player leaves it (ten old recordings) and as an older copy of the game could
// leave it (ten thousand): the time of Save, which is the frame's share. The writing
// and pruning on the archive's own thread are reported beside it as `settle_ms`.
// Target: Save well under a millisecond however many old recordings wait.

namespace {

void BM_RunArchiveSaveOverOldRecordings(benchmark::State& state) {
    const int old = static_cast<int>(state.range(0));
    const std::string text(900, 'x');  // about what a short run takes
    using Clock = std::chrono::steady_clock;
    double settleSeconds = 0.0;
    for (auto _ : state) {
        testsupport::TemporaryDirectory data;
        const auto folder = data.path() / "runs";
        std::filesystem::create_directories(folder);
        char name[32];
        for (int run = 1; run <= old; ++run) {
            std::snprintf(name, sizeof name, "run-%06d.rec", run);
            testsupport::WriteBytes(folder / name, text);
        }
        app::RunArchive archive(folder);
        const auto start = Clock::now();
        archive.Save(text);
        const auto handed = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(handed - start).count());
        if (!archive.Settle(std::chrono::seconds(60))) state.SkipWithError("the archive never settled");
        settleSeconds += std::chrono::duration<double>(Clock::now() - handed).count();
    }
    state.counters["settle_ms"] = settleSeconds * 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RunArchiveSaveOverOldRecordings)
    ->ArgName("old")
    ->Arg(10)
    ->Arg(10000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
