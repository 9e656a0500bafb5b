#pragma once

#include <cstdint>

#include "platform/engine/Time.h"

namespace backend {

// Real time for a window: each frame covers the time since the previous one, read
// from the high-resolution counter, but never more than kLongestStep, so that a
// stall (a dragged window, a debugger) slows the game down instead of making
// everything jump ahead. The first frame counts as one nominal frame.
class SdlWallClock final : public engine::Clock {
public:
    static constexpr double kLongestStep = 0.1;
    static constexpr double kFirstStep = 1.0 / 60.0;

    using Counter = std::uint64_t (*)();

    SdlWallClock();
    // A clock on another counter (tests drive one by hand).
    SdlWallClock(Counter counter, std::uint64_t ticksPerSecond);

    double NextFrameSeconds() override;

private:
    Counter counter_;
    std::uint64_t ticksPerSecond_;
    std::uint64_t last_ = 0;
    bool started_ = false;
};

}  // namespace backend
