#include "platform/backend/FramePacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace backend {

FramePacer::FramePacer(double framesPerSecond, bool vsyncClaimed, Now now, SleepUntil sleepUntil)
    : period_(static_cast<Nanoseconds>(1e9 / framesPerSecond + 0.5)),
      now_(std::move(now)),
      sleepUntil_(std::move(sleepUntil)),
      vsyncClaimed_(vsyncClaimed),
      trust_(vsyncClaimed ? Trust::Probing : Trust::No) {}

void FramePacer::FrameDone(bool presented) {
    const Nanoseconds now = now_();
    if (presented) {
        if (trust_ == Trust::Probing && lastPresent_ >= 0) {
            intervals_[probed_++] = now - lastPresent_;
            if (probed_ == kProbedIntervals) {
                std::nth_element(intervals_.begin(), intervals_.begin() + kProbedIntervals / 2, intervals_.end());
                // Only a screen that paces presents at our rate needs no sleep of ours. A
                // virtual display's stand-in blank comes every whole millisecond count
                // (62.5 a second), a fast screen faster, slow frames at no rate at all.
                const Nanoseconds median = intervals_[kProbedIntervals / 2];
                const Nanoseconds off = median > period_ ? median - period_ : period_ - median;
                trust_ = off * 50 <= period_ ? Trust::Yes : Trust::No;
            }
        }
        lastPresent_ = now;
    } else {
        // A gap in the presents is no interval of the screen's.
        lastPresent_ = -1;
    }
    if (presented && trust_ != Trust::No) {
        // The present has waited for the screen (or is being timed to see whether it does).
        due_ = now + period_;
        return;
    }
    // The first frame, or one so late that catching up would rush the next ones:
    // the rhythm starts over from now.
    if (due_ < 0 || now - due_ > period_) due_ = now;
    if (due_ > now) sleepUntil_(due_);
    due_ += period_;
}

FramePacer::Now SteadyNow() {
    return [] {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
}

FramePacer::SleepUntil SteadySleepUntil() {
    return [](FramePacer::Nanoseconds when) {
        std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(when)));
    };
}

}  // namespace backend
