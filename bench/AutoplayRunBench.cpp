// A realistic busy run: the game scene with every enemy kind released, played by the
// built-in player at perfect skill through the keys, frame after frame. The spawner's
// clock is held where all six kinds are on offer and the player is kept alive, so the
// run never ends; everything else is the game as it plays. Each measured frame is the
// bot's look at the field and its key, then the world's step. Target: at most 2 µs per
// frame and no heap allocation in steady play, also with the session's recorder
// listening (every key written down, the state hashed every second).

#include <benchmark/benchmark.h>

#include <cstdint>

#include "AllocationCounter.h"
#include "app/AutoPlayer.h"
#include "app/Recorder.h"
#include "app/StateHash.h"
#include "content/Scenes.h"
#include "platform/Services.h"
#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"
#include "player/PlayerController.h"
#include "spawning/Spawner.h"
#include "state/GameManager.h"
#include "support/EnterGameScene.h"

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kAllKindsOut = 50;
constexpr int kWarmUpFrames = 3600;

struct AutoplayedRun : testsupport::GameSceneRun {
    app::AutoPlayer player{app::AutoPlayer::kPerfect, 11};
    app::Recorder* recorder = nullptr;

    AutoplayedRun() : GameSceneRun(11, testsupport::Player::Returning) {
        for (int warmUp = 0; warmUp < kWarmUpFrames; ++warmUp) Frame();
    }

    void Frame() {
        player.BeforeFrame(world);
        world.Step(kStep);
        if (recorder != nullptr) recorder->AfterFrame();
        // Two hits in one frame would end the run: undo the second one's stop.
        if (controller->health <= 0) {
            world.SetTimeScale(1.0);
            game::GameManager::Instance->playerAlive = true;
        }
        controller->health = 2;
        spawner->time = kAllKindsOut;
    }
};

void MeasureFrames(benchmark::State& state, AutoplayedRun& run) {
    const int scoreBefore = game::GameManager::Instance->score;
    double sequencesSum = 0.0;
    std::int64_t frames = 0;
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        run.Frame();
        ++frames;
        sequencesSum += static_cast<double>(run.world.sequences().RunningCount());
    }
    const std::uint64_t allocations = bench::AllocationCount() - before;
    const double count = static_cast<double>(frames);
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / count;
    state.counters["sequences_running"] = sequencesSum / count;
    state.counters["kills_per_second"] =
        static_cast<double>(game::GameManager::Instance->score - scoreBefore) / (count * kStep);
    if (allocations != 0) state.SkipWithError("steady autoplayed frames allocated on the heap");
}

void BM_AutoplayedRunFrame(benchmark::State& state) {
    AutoplayedRun run;
    MeasureFrames(state, run);
}
BENCHMARK(BM_AutoplayedRunFrame);

// The same, recorded: the recorder hears the keys and hashes the state once a second.
void BM_AutoplayedRunFrameRecorded(benchmark::State& state) {
    AutoplayedRun run;
    app::Recorder recorder({}, run.world);
    run.recorder = &recorder;
    run.world.SetInputListener(&recorder);
    MeasureFrames(state, run);
    run.world.SetInputListener(nullptr);
}
BENCHMARK(BM_AutoplayedRunFrameRecorded);

// One state hash of the busy field.
void BM_StateHash(benchmark::State& state) {
    AutoplayedRun run;
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(app::StateHash(run.world));
    if (bench::AllocationCount() != before) state.SkipWithError("hashing the state allocated on the heap");
}
BENCHMARK(BM_StateHash);

}  // namespace
