/*
 * Measures a frame by subtracting the previous counter reading, kept in last_, from the new one
 * and dividing by the counter's rate.
 */
#include "platform/backend/sdl/SdlWallClock.h"

#include <SDL.h>

#include <algorithm>

namespace backend {

namespace {
std::uint64_t PerformanceCounter() { return SDL_GetPerformanceCounter(); }
}  // namespace

SdlWallClock::SdlWallClock() : SdlWallClock(&PerformanceCounter, SDL_GetPerformanceFrequency()) {}

SdlWallClock::SdlWallClock(Counter counter, std::uint64_t ticksPerSecond)
    : counter_(counter), ticksPerSecond_(ticksPerSecond > 0 ? ticksPerSecond : 1) {}

double SdlWallClock::NextFrameSeconds() {
    const std::uint64_t now = counter_();
    if (!started_) {
        started_ = true;
        last_ = now;
        return kFirstStep;
    }
    // A counter that steps back counts as no time; the unsigned subtraction would otherwise wrap
    // to a huge number and give the longest step.
    const std::uint64_t elapsed = now >= last_ ? now - last_ : 0;
    last_ = now;
    return std::min(static_cast<double>(elapsed) / static_cast<double>(ticksPerSecond_), kLongestStep);
}

}  // namespace backend
