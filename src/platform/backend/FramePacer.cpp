#include "platform/backend/FramePacer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace backend {

namespace {
// A driver may let two or three presents through before the first blank holds them;
// more presents than that coming back within half a period of the one before show
// that nothing holds them to the rate.
constexpr std::size_t kShortIntervalsToReject = 4;
// Presents that hardly ever come two frames in a row give too few intervals to judge
// by; after this many the claim is given up, and the pacer times them itself.
constexpr std::size_t kMostPresentsProbed = 4 * FramePacer::kProbedIntervals;
}  // namespace

FramePacer::FramePacer(double framesPerSecond, bool vsyncClaimed, Now now, SleepUntil sleepUntil, Spin spin)
    : period_(static_cast<Nanoseconds>(1e9 / framesPerSecond + 0.5)),
      workLead_(static_cast<Nanoseconds>(static_cast<double>(period_) * kWorkShare)),
      now_(std::move(now)),
      sleepUntil_(std::move(sleepUntil)),
      spin_(std::move(spin)),
      vsyncClaimed_(vsyncClaimed),
      trust_(vsyncClaimed ? Trust::Probing : Trust::No) {}

void FramePacer::PresentDue() {
    if (trust_ != Trust::No || presentAt_ < 0) return;
    const Nanoseconds now = now_();
    // A frame whose work ran past its moment is shown at once.
    if (now >= presentAt_) return;
    if (presentAt_ - now > sleepLead_) SleepTill(presentAt_ - sleepLead_);
    while (now_() < presentAt_) spin_();
}

void FramePacer::FrameDone(bool presented) {
    const Nanoseconds now = now_();
    if (trust_ != Trust::No) {
        if (presented) {
            Probe(now);
        } else {
            // A gap in the presents is no interval of the screen's.
            lastPresent_ = -1;
        }
        if (trust_ != Trust::No) {
            if (presented) {
                // The present has waited for the screen (or is being timed to see
                // whether it does): the next blank is a period on.
                presentAt_ = now + period_;
                return;
            }
            // Nothing was shown, so no blank held the frame: it sleeps out its
            // period itself.
            if (presentAt_ < 0 || now - presentAt_ > period_) presentAt_ = now;
            SleepTill(presentAt_);
            presentAt_ += period_;
            return;
        }
        // Found out just now: the pacer's own rhythm starts with the next frame.
        presentAt_ = -1;
    }
    // The first frame, or one that missed its moment by more than a period: the
    // rhythm starts over, with the next frame's work now.
    if (presentAt_ < 0 || now - presentAt_ > period_) {
        presentAt_ = now + workLead_;
        return;
    }
    presentAt_ += period_;
    SleepTill(presentAt_ - workLead_);
}

void FramePacer::Probe(Nanoseconds now) {
    if (trust_ == Trust::Probing && ++presentsProbed_ > kMostPresentsProbed) trust_ = Trust::No;
    if (trust_ == Trust::Probing && lastPresent_ >= 0) {
        const Nanoseconds interval = now - lastPresent_;
        if (interval * 2 < period_) {
            if (++shortIntervals_ >= kShortIntervalsToReject) trust_ = Trust::No;
        } else {
            intervals_[probed_++] = interval;
        }
        if (trust_ == Trust::Probing && probed_ == kProbedIntervals) {
            std::nth_element(intervals_.begin(), intervals_.begin() + kProbedIntervals / 2, intervals_.end());
            // Only a screen that paces presents at our rate needs no waiting of ours.
            // A virtual display's stand-in blank comes every whole millisecond count
            // (62.5 a second), a fast screen faster, slow frames at no rate at all.
            const Nanoseconds median = intervals_[kProbedIntervals / 2];
            const Nanoseconds off = median > period_ ? median - period_ : period_ - median;
            trust_ = off * 50 <= period_ ? Trust::Yes : Trust::No;
        }
    }
    lastPresent_ = now;
}

void FramePacer::SleepTill(Nanoseconds when) {
    if (when <= now_()) return;
    sleepUntil_(when);
    lateness_[sleeps_ % kSleepsWatched] = std::max<Nanoseconds>(now_() - when, 0);
    ++sleeps_;
    const auto watched = static_cast<std::ptrdiff_t>(std::min(sleeps_, kSleepsWatched));
    std::array<Nanoseconds, kSleepsWatched> sorted = lateness_;
    std::nth_element(sorted.begin(), sorted.begin() + watched / 2, sorted.begin() + watched);
    sleepLead_ = std::min(sorted[static_cast<std::size_t>(watched / 2)], kLongestLead);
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

FramePacer::Spin BusySpin() {
    // Not a yield: handing the core to another program that is ready to run can cost
    // its whole share of the core, some milliseconds, right before the present.
    return [] {};
}

bool AskForShortTurns() {
#if defined(__linux__) && defined(SYS_sched_setattr)
    // The kernel's sched_attr as it first was; for an ordinary thread its runtime is
    // the length of the thread's turns (0.1 to 100 ms).
    struct Attributes {
        std::uint32_t size;
        std::uint32_t policy;
        std::uint64_t flags;
        std::int32_t nice;
        std::uint32_t priority;
        std::uint64_t runtime;
        std::uint64_t deadline;
        std::uint64_t period;
    };
    constexpr std::uint32_t kOrdinaryPolicy = 0;  // SCHED_OTHER
    constexpr std::uint64_t kTurn = 200'000;      // nanoseconds
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, 0);  // kept as it is
    if (nice == -1 && errno != 0) return false;
    Attributes attributes{sizeof(Attributes), kOrdinaryPolicy, 0, nice, 0, kTurn, 0, 0};
    return syscall(SYS_sched_setattr, 0, &attributes, 0U) == 0;
#else
    return false;
#endif
}

}  // namespace backend
