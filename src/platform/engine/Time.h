#pragma once

#include <cstdint>

namespace engine {

// The world's two clocks. Scaled time is game time: it stands still at a time scale
// of 0. Real time is unscaled and always runs. Behaviours read these, never the wall
// clock, so pausing needs no code of their own.
struct Time {
    double timeScale = 1.0;
    double deltaTime = 0.0;          // scaled duration of the current frame
    double unscaledDeltaTime = 0.0;  // real duration of the current frame
    double time = 0.0;               // scaled seconds since the world started
    double unscaledTime = 0.0;       // real seconds since the world started
    std::uint64_t frameCount = 0;    // number of the current frame, from 1
};

// Where a frame's real duration comes from: the wall clock in a window, a fixed
// step headless and in tests.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds of real time that the next frame covers.
    virtual double NextFrameSeconds() = 0;
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(double stepSeconds = 1.0 / 60.0) : step_(stepSeconds) {}
    double NextFrameSeconds() override { return step_; }

private:
    double step_;
};

// Turns the real time of a window's frames into whole fixed steps of game logic, so
// that a window plays exactly as a headless run does (and a recording made in one
// replays in the other): a frame runs as many steps as the time since the last one
// covers, none when it came early, several to catch up after a slow one, but never
// more than `mostSteps`; a longer stall slows the game down instead.
class FixedStepper final {
public:
    static constexpr double kStep = 1.0 / 60.0;

    // The steps that `realSeconds` more of real time make due.
    int StepsDue(double realSeconds, int mostSteps) {
        owed_ += realSeconds;
        int steps = 0;
        // The slack keeps a clock that gives exactly one step per frame at one step.
        while (owed_ + 1e-9 >= kStep && steps < mostSteps) {
            owed_ -= kStep;
            ++steps;
        }
        if (steps == mostSteps && owed_ + 1e-9 >= kStep) owed_ = 0.0;
        return steps;
    }

private:
    double owed_ = 0.0;
};

}  // namespace engine
