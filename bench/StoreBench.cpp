#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/store/SqliteStore.h"
#include "support/TemporaryDirectory.h"

// Writes to the SQLite progress store, as the frame thread makes them: each one in
// the journal (so it survives a kill) before Write returns, committed by the store's
// own thread. Targets on a quiet machine: median at most 100 µs, p99 at most 250 µs,
// and no single write over 2 ms (a write must never cost a frame).

namespace {

// The keys a run touches most: gold, the kill totals and the high score.
const char* const kKeys[] = {
    "gold",      "totalskeletonkilled", "totalshieldkilled", "totalsquidkilled", "totalghoulkilled",
    "highscore", "gamesplayed",         "character3_Owned"};
constexpr int kKeyCount = sizeof kKeys / sizeof kKeys[0];

void BM_SqliteStoreWrite(benchmark::State& state) {
    testsupport::TemporaryDirectory directory;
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
// write is what a player would notice. With `pause_us` above 0 the writes come in
// frames of 16 with that rest after each, as the frame loop sleeps for the next
// frame; the store's thread does its work in the rests. Back to back on one core it
// gets almost none, and each slice the scheduler still gives it shows in the worst.
void BM_SqliteStoreWriteLatency(benchmark::State& state) {
    constexpr int kWrites = 100000;
    constexpr int kWritesPerFrame = 16;
    const auto pause = std::chrono::microseconds(state.range(0));
    using Clock = std::chrono::steady_clock;
    std::vector<double> micros(kWrites);
    for (auto _ : state) {
        state.PauseTiming();
        testsupport::TemporaryDirectory directory;
        auto store = platform::SqliteStore::Open(directory.path() / "progress.db");
        state.ResumeTiming();
        for (int i = 0; i < kWrites; ++i) {
            const auto start = Clock::now();
            store->Write(kKeys[i % kKeyCount], i + 1);
            micros[i] = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            if (pause.count() > 0 && i % kWritesPerFrame == kWritesPerFrame - 1) std::this_thread::sleep_for(pause);
        }
        state.PauseTiming();
        if (!store->WaitUntilCommitted(std::chrono::seconds(30))) state.SkipWithError("writes were not committed");
        store.reset();
        state.ResumeTiming();
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[kWrites / 2];
    state.counters["p99_us"] = micros[kWrites * 99 / 100];
    state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_SqliteStoreWriteLatency)
    ->ArgName("pause_us")
    ->Arg(0)
    ->Arg(200)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A start whose journal holds 8,000,000 changes (127 MB), as hours of play with the
// file held by another program leave it: gold rewritten by nearly every change, the
// kill totals and the high score now and then. Only each key's newest value is kept
// and committed. Its peak memory shows as the whole game's with
// `/usr/bin/time -v parry-pirate --headless --script FILE --data-dir DIR` on such a
// folder.
void BM_SqliteStoreOpenWithALongJournal(benchmark::State& state) {
    constexpr int kChanges = 8000000;
    std::string journal;
    journal.reserve(std::size_t{kChanges} * 16);
    for (int i = 1; i <= kChanges; ++i) {
        const std::string_view key = i % 1000 == 0 ? std::string_view(kKeys[1 + (i / 1000) % 5]) : "gold";
        journal += "P" + std::to_string(key.size()) + ":";
        journal += key;
        journal += "=" + std::to_string(i) + "\n";
    }
    for (auto _ : state) {
        state.PauseTiming();
        testsupport::TemporaryDirectory directory;
        const auto file = directory.path() / "progress.db";
        testsupport::WriteBytes(platform::SqliteStore::JournalOf(file), journal);
        platform::Log::Capture quiet;
        state.ResumeTiming();
        auto store = platform::SqliteStore::Open(file);
        state.PauseTiming();
        if (store == nullptr || store->Find("gold") != kChanges - 1) {
            state.SkipWithError("the journal was not read");
            break;
        }
        if (!store->WaitUntilCommitted(std::chrono::seconds(30))) state.SkipWithError("the backlog was not committed");
        store.reset();
        state.ResumeTiming();
    }
    state.counters["journal_mb"] = static_cast<double>(journal.size()) / 1e6;
}
BENCHMARK(BM_SqliteStoreOpenWithALongJournal)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
