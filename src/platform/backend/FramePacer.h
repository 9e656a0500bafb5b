#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace backend {

// Keeps a window's frames to a steady rate. A renderer that claims to wait for the
// screen's vertical blank is believed only once presents are seen to come at the
// rate by themselves: a virtual display claims it and does not wait at all.
//
// Until then, and when the claim is found false, the pacer times the presents
// itself. What the player sees is when a frame is presented, not when its work
// began, and a frame's drawing costs anything from one millisecond to several: so
// each frame's work starts a fixed share of the period before its present is due,
// and the present waits for that moment precisely (a sleep aimed early by what the
// sleeps have lately overslept, then a spin for whatever is left), which leaves the
// presents a period apart however long the drawing took. Frames keep to the rhythm
// rather than to when a sleep happened to end, so the rate holds on average; a frame
// that misses its moment by more than a period starts the rhythm over instead of
// rushing the next ones.
class FramePacer final {
public:
    using Nanoseconds = std::int64_t;
    // A steady clock, a sleep until a time on it, and one short moment of waiting
    // without sleeping (for the last stretch before a present, when a sleep woke a
    // little early).
    using Now = std::function<Nanoseconds()>;
    using SleepUntil = std::function<void(Nanoseconds)>;
    using Spin = std::function<void()>;

    static constexpr std::size_t kProbedIntervals = 30;
    // The share of a period between the start of a frame's work and its present:
    // room for a frame drawn in software (one to five milliseconds) or slowed by
    // another program on its core, while the keys read at the start of the frame
    // are shown half a period later. A frame that overruns it is shown late by the
    // overrun, and the next one on time.
    static constexpr double kWorkShare = 0.5;
    // A sleep ends some way after the moment asked for (a tenth of a millisecond or
    // two on a virtual machine, more on a busy one). The sleep before a present is
    // aimed early by the middle of the recent sleeps' lateness, so that it ends about
    // on the moment and only what is left when it woke early is spun: the spin
    // costs tens of microseconds a frame, not a share of a core. A sleep is never
    // aimed earlier than this, so a machine whose sleeps are very late costs no more.
    static constexpr Nanoseconds kLongestLead = 2'000'000;
    static constexpr std::size_t kSleepsWatched = 120;

    FramePacer(double framesPerSecond, bool vsyncClaimed, Now now, SleepUntil sleepUntil, Spin spin);

    // Called when a frame is drawn, just before it is presented: returns when the
    // present is due (at once while the screen is trusted, or being tried, to make
    // presents wait).
    void PresentDue();
    // Called once a frame, after it was presented (or not, when nothing changed):
    // returns when the next frame's work should start.
    void FrameDone(bool presented);

    // Whether presents have been seen to wait for the screen at the pacer's rate.
    bool vsyncTrusted() const { return trust_ == Trust::Yes; }
    // Whether a claimed vsync was found not to pace presents at the rate: the
    // window should stop waiting for it, or presents wait for the wrong moment.
    bool vsyncRejected() const { return vsyncClaimed_ && trust_ == Trust::No; }
    Nanoseconds period() const { return period_; }
    // How far ahead of a present's moment the sleep before it is now aimed.
    Nanoseconds sleepLead() const { return sleepLead_; }

private:
    enum class Trust { Probing, Yes, No };

    void Probe(Nanoseconds now);
    // Sleeps until `when`, or not at all when it has passed, and notes how late the
    // sleep ended.
    void SleepTill(Nanoseconds when);

    Nanoseconds period_;
    Nanoseconds workLead_;  // from a frame's start to its present
    Now now_;
    SleepUntil sleepUntil_;
    Spin spin_;
    bool vsyncClaimed_;
    Trust trust_;
    // When the present of the frame in progress is due (when the screen's blank is
    // expected, while it paces presents); -1 until the first frame ends.
    Nanoseconds presentAt_ = -1;
    Nanoseconds lastPresent_ = -1;
    std::array<Nanoseconds, kProbedIntervals> intervals_{};
    std::size_t probed_ = 0;
    std::size_t shortIntervals_ = 0;
    std::size_t presentsProbed_ = 0;
    std::array<Nanoseconds, kSleepsWatched> lateness_{};
    std::size_t sleeps_ = 0;
    Nanoseconds sleepLead_ = 0;
};

// The machine's steady clock, a precise sleep on it and a spin that keeps the
// processor, for a real window.
FramePacer::Now SteadyNow();
FramePacer::SleepUntil SteadySleepUntil();
FramePacer::Spin BusySpin();

// Asks the scheduler to give the calling thread short turns on its core. A window's
// frame is a fraction of a millisecond of work and then a sleep until the next one is
// due; with turns of the usual length, a frame that wakes while a busy program runs on
// its core waits for that program's turn to end, some milliseconds, and is shown
// late. A thread with short turns runs when it wakes, and gets no more of the core
// than before. Returns whether the system took the request (Linux from 6.12 does; it
// needs no privilege); elsewhere nothing changes.
bool AskForShortTurns();

}  // namespace backend
