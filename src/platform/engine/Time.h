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
// covers, none when it came well early, several to catch up after a slow one, but
// never more than `mostSteps`; a longer stall slows the game down instead.
//
// Frames paced at the step's own rate start a few microseconds early or late, as
// sleeps end: a frame up to kEarly short of a step still runs it, and the time it
// borrowed is paid back by the frames after it. Without that, the game's time and
// the frames' start out exactly in step, so each early frame would run no step,
// show nothing new, and leave a frame's gap on the screen before a double step.
class FixedStepper final {
public:
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr double kEarly = kStep / 4;

    // The steps that `realSeconds` more of real time make due.
    int StepsDue(double realSeconds, int mostSteps) {
        owed_ += realSeconds;
        int steps = 0;
        while (owed_ + kEarly >= kStep && steps < mostSteps) {
            owed_ -= kStep;
            ++steps;
        }
        if (steps == mostSteps && owed_ + kEarly >= kStep) owed_ = 0.0;
        return steps;
    }

private:
    double owed_ = 0.0;
};

}  // namespace engine
