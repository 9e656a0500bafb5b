#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace backend {

// Keeps a window's frames to a steady rate. A renderer that claims to wait for the
// screen's vertical blank is believed only once presents are seen to come at the
// rate by themselves: a virtual display claims it and does not wait at all. Until
// then, and whenever nothing was presented, the pacer sleeps to each frame's due
// time itself (to the microsecond, not the millisecond), and keeps to the rhythm
// rather than to when a sleep happened to end, so the rate holds on average.
class FramePacer final {
public:
    using Nanoseconds = std::int64_t;
    // A steady clock, and a sleep until a time on it.
    using Now = std::function<Nanoseconds()>;
    using SleepUntil = std::function<void(Nanoseconds)>;

    static constexpr std::size_t kProbedIntervals = 30;

    FramePacer(double framesPerSecond, bool vsyncClaimed, Now now, SleepUntil sleepUntil);

    // Called once a frame, after it was presented (or not, when nothing changed):
    // returns when the next frame is due.
    void FrameDone(bool presented);

    // Whether presents have been seen to wait for the screen at the pacer's rate.
    bool vsyncTrusted() const { return trust_ == Trust::Yes; }
    // Whether a claimed vsync was found not to pace presents at the rate: the
    // window should stop waiting for it, or presents wait for the wrong moment.
    bool vsyncRejected() const { return vsyncClaimed_ && trust_ == Trust::No; }
    Nanoseconds period() const { return period_; }

private:
    enum class Trust { Probing, Yes, No };

    Nanoseconds period_;
    Now now_;
    SleepUntil sleepUntil_;
    bool vsyncClaimed_;
    Trust trust_;
    Nanoseconds due_ = -1;  // when the frame being finished may end
    Nanoseconds lastPresent_ = -1;
    std::array<Nanoseconds, kProbedIntervals> intervals_{};
    std::size_t probed_ = 0;
};

// The machine's steady clock and a precise sleep on it, for a real window.
FramePacer::Now SteadyNow();
FramePacer::SleepUntil SteadySleepUntil();

}  // namespace backend
