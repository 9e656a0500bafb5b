/*
 * Feeds SdlWallClock a hand-set tick counter and checks the seconds it reports for each frame. The
 * steps share one clock, so their order matters: each result is measured from the tick the step
 * before left behind.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/backend/sdl/SdlWallClock.h"

namespace {

std::uint64_t fakeTicks = 0;
std::uint64_t FakeCounter() { return fakeTicks; }

TEST(SdlWallClock, MeasuresFramesAndClampsStalls) {
    struct Step {
        const char* name;
        std::uint64_t ticksLater;  // at 1000 ticks a second
        double expected;
    };
    const Step steps[] = {
        {"first frame counts as a nominal one", 5000, 1.0 / 60.0},
        {"an ordinary frame", 16, 0.016},
        {"a slow frame", 95, 0.095},
        {"a stall is clamped", 5000, backend::SdlWallClock::kLongestStep},
        {"just over the clamp", 101, backend::SdlWallClock::kLongestStep},
        {"after a stall frames are measured again", 17, 0.017},
        {"no time passed", 0, 0.0},
    };
    fakeTicks = 1'000'000;
    backend::SdlWallClock clock(&FakeCounter, 1000);
    for (const Step& step : steps) {
        // The counter moves before the call: 16 ticks at 1000 a second make 0.016.
        fakeTicks += step.ticksLater;
        EXPECT_NEAR(clock.NextFrameSeconds(), step.expected, 1e-12) << step.name;
    }
}

}  // namespace
