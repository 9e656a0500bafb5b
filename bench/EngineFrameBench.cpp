// One engine frame with a hundred active behaviours and fifty timed sequences, with
// sequences finishing and starting every frame, and the heap allocations it makes.
// A dozen of the walkers carry colliders, as the enemies on a busy field do, and the
// frame ends with the player's ray cast through them.

#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/World.h"

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kBehaviours = 100;
constexpr int kSequences = 50;
constexpr int kColliders = 12;

// Moves a little each frame, like an enemy walking in.
class Walker final : public engine::Behaviour {
public:
    float speed = 1.0f;

protected:
    void OnFrame() override {
        gameObject().localPosition.x -= speed * world().DeltaTime();
        if (gameObject().localPosition.x < -4.0f) gameObject().localPosition.x = 4.0f;
    }
};

// Keeps a sequence running that waits a few frames and then starts the next one, so
// that some sequences end and new ones begin in every frame.
class Blinker final : public engine::Behaviour {
public:
    int frames = 1;

    engine::Sequence Blink() {
        for (int frame = 0; frame < frames; ++frame) co_await engine::NextFrame();
        co_await engine::WaitSeconds(0.05);
        StartSequence("Blink", Blink());
    }

protected:
    void OnFirstEnable() override { StartSequence("Blink", Blink()); }
};

struct Field {
    engine::World world;

    Field() {
        for (int index = 0; index < kBehaviours; ++index) {
            auto& object = world.CreateObject("Walker");
            object.localPosition = {static_cast<float>(index % 8), 0.0f};
            object.Add<Walker>().speed = 1.0f + static_cast<float>(index % 5);
            if (index < kColliders) object.Add<engine::BoxCollider>();
        }
        for (int index = 0; index < kSequences; ++index) {
            world.CreateObject("Blinker").Add<Blinker>().frames = 1 + index % 4;
        }
        for (int frame = 0; frame < 120; ++frame) world.Step(kStep);
    }
};

void BM_EngineFrame(benchmark::State& state) {
    Field field;
    const std::uint64_t before = bench::AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        field.world.Step(kStep);
        benchmark::DoNotOptimize(field.world.RayCast({-1.9f, 0.0f}, {1.0f, 0.0f}, 1.5f));
        ++frames;
    }
    const std::uint64_t allocations = bench::AllocationCount() - before;
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["sequences_running"] = static_cast<double>(field.world.sequences().RunningCount());
    if (allocations != 0) state.SkipWithError("steady frames allocated on the heap");
}
BENCHMARK(BM_EngineFrame);

}  // namespace
