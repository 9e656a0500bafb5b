#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/store/SqliteStore.h"

// Committed writes to the SQLite progress store, as the frame thread makes them.
// Targets on the development machine: median at most 100 µs, p99 at most 250 µs, and
// no single write over 2 ms (a write must never cost a frame).

namespace {

class ScratchDirectory final {
public:
    ScratchDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "parry-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The keys a run touches most: gold, the kill totals and the high score.
const char* const kKeys[] = {"gold", "totalskeletonkilled", "totalshieldkilled", "totalsquidkilled",
                             "totalghoulkilled", "highscore", "gamesplayed", "character3_Owned"};
constexpr int kKeyCount = sizeof kKeys / sizeof kKeys[0];

void BM_SqliteStoreWrite(benchmark::State& state) {
    ScratchDirectory directory;
    auto store = platform::SqliteStore::Open(directory.path() / "progress.db");
    int value = 0;
    for (auto _ : state) {
        // A new value every time: rewriting the held value is skipped.
        ++value;
        store->Write(kKeys[value % kKeyCount], value);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteStoreWrite);

// Times each of 100,000 writes on its own and reports the spread, since one slow
// write (a checkpoint landing on it) is what a player would notice.
void BM_SqliteStoreWriteLatency(benchmark::State& state) {
    constexpr int kWrites = 100000;
    using Clock = std::chrono::steady_clock;
    std::vector<double> micros(kWrites);
    for (auto _ : state) {
        state.PauseTiming();
        ScratchDirectory directory;
        auto store = platform::SqliteStore::Open(directory.path() / "progress.db");
        state.ResumeTiming();
        for (int i = 0; i < kWrites; ++i) {
            const auto start = Clock::now();
            store->Write(kKeys[i % kKeyCount], i + 1);
            micros[i] = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        }
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[kWrites / 2];
    state.counters["p99_us"] = micros[kWrites * 99 / 100];
    state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_SqliteStoreWriteLatency)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
