// A game-scene frame at its busiest: a dozen skeletons on the field, walking in,
// winding up, striking and dying with their blinks and coins, the player attacking as
// fast as the recovery allows (the ray cast, the hit sound, the camera shake, the
// kill's counters and gold), and the run's displays refreshed every frame. Target: at
// most 2 µs of logic per frame and no heap allocation in steady play.
//
// The saved progress is the in-memory store: what a write to the real store costs is
// measured on its own in StoreBench.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

#include "AllocationCounter.h"
#include "content/GameScene.h"
#include "content/Scenes.h"
#include "platform/Services.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"
#include "player/PlayerController.h"
#include "spawning/ObjectPooler.h"
#include "spawning/Spawner.h"
#include "state/GameManager.h"
#include "support/EnterGameScene.h"

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr std::size_t kFieldSize = 12;
constexpr float kBenchWalkingSpeed = 1.5f;  // slow enough to keep the field full
constexpr int kWarmUpFrames = 1200;

// The game scene entered from the main menu, as the game starts it, with a harness
// that keeps the field at its busiest: `fieldSize` skeletons at most, the pool made
// larger for more than it holds.
struct BusyField : testsupport::GameSceneRun {
    game::ObjectPooler::Queue* skeletons = nullptr;
    std::size_t fieldSize = kFieldSize;

    explicit BusyField(std::size_t size = kFieldSize)
        : GameSceneRun(7, testsupport::Player::Returning), fieldSize(size) {
        skeletons = &game::ObjectPooler::Instance->poolDictionary.at("Enemy");
        while (skeletons->Count() < fieldSize) {
            engine::GameObject& copy = world.Instantiate(content::SkeletonTemplate());
            copy.SetActive(false);
            skeletons->Enqueue(&copy);
        }
        game::GameManager::Instance->baseMovementSpeed = kBenchWalkingSpeed;
        for (int warmUp = 0; warmUp < kWarmUpFrames; ++warmUp) Frame();
    }

    std::size_t ActiveSkeletons() const {
        std::size_t active = 0;
        for (std::size_t index = 0; index < skeletons->Count(); ++index) active += skeletons->At(index)->activeSelf();
        return active;
    }

    void Frame() {
        // The player attacks whenever a skeleton is in reach and the recovery allows,
        // looking along the same ray as the attack; the harness keeps the player
        // alive and on the opening rows of the spawn table (the other kinds' pools
        // arrive with their kinds).
        const engine::GameObject& character = *controller->playerCharacter;
        if (controller->CanAct() && world.RayCast(character.Position(), {1.0f, 0.0f}, game::PlayerController::kReach)) {
            world.input().QueueKeyDown(engine::Key::X);
        }
        world.Step(kStep);
        controller->health = 2;
        spawner->time = 1;
        // Refill the field with the oldest copy once it has left.
        if (ActiveSkeletons() < fieldSize && !skeletons->At(0)->activeSelf()) {
            game::ObjectPooler::Instance->SpawnFromPool("Enemy", content::kSpawnPoint, 0.0f);
        }
    }
};

void MeasureBusyFrames(benchmark::State& state, BusyField& field) {
    const int killsBefore = game::GameManager::Instance->score;
    double activeSum = 0.0;
    double sequencesSum = 0.0;
    std::int64_t frames = 0;
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        field.Frame();
        ++frames;
        activeSum += static_cast<double>(field.ActiveSkeletons());
        sequencesSum += static_cast<double>(field.world.sequences().RunningCount());
    }
    const std::uint64_t allocations = bench::AllocationCount() - before;
    const double count = static_cast<double>(frames);
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / count;
    state.counters["skeletons_on_field"] = activeSum / count;
    state.counters["sequences_running"] = sequencesSum / count;
    state.counters["kills_per_second"] =
        static_cast<double>(game::GameManager::Instance->score - killsBefore) / (count * kStep);
    if (allocations != 0) state.SkipWithError("steady game frames allocated on the heap");
}

void BM_GameSceneBusyFrame(benchmark::State& state) {
    BusyField field;
    MeasureBusyFrames(state, field);
}
BENCHMARK(BM_GameSceneBusyFrame);

// The same frame with many more skeletons on the field (walking in, piling up at the
// pirate and struck down one at a time): what each one more costs, which should stay
// the same from a few dozen to some hundreds.
void BM_GameSceneFieldOf(benchmark::State& state) {
    BusyField field(static_cast<std::size_t>(state.range(0)));
    MeasureBusyFrames(state, field);
}
BENCHMARK(BM_GameSceneFieldOf)->Arg(36)->Arg(120)->Arg(360);

}  // namespace
