#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <thread>
#include <vector>

#include "platform/adverts/HandOverRing.h"
#include "platform/adverts/RewardedVideo.h"

namespace platform {

// One event as the advert network raised it.
struct RaisedAdEvent {
    AdEvent event = AdEvent::Loaded;
    AdEventArgs args;
};

// The advertising package's own thread, as a phone's package has one: each event the
// network raises is handed to it, raised there, and handed back to the frame loop in
// the order it was raised. The frame thread never waits on it: it hands over what it
// has (keeping what does not fit for the next frame) and takes only what has come
// back, so a thread that stalls delays the events and nothing else.
class AdvertEventThread final {
public:
    // `beforeRaising` runs on the thread before it raises each event: nothing in the
    // game; a test holds the thread there.
    explicit AdvertEventThread(std::function<void()> beforeRaising = {});
    // Waits for the thread to end: a thread held in `beforeRaising` must be let go first.
    ~AdvertEventThread();
    AdvertEventThread(const AdvertEventThread&) = delete;
    AdvertEventThread& operator=(const AdvertEventThread&) = delete;

    // The frame thread's side.
    void Hand(RaisedAdEvent event);
    // Appends to `into` the events raised since the last call, in order.
    void TakeRaised(std::vector<RaisedAdEvent>& into);
    // Events handed over and not taken back yet.
    std::size_t InFlight() const { return handed_ - taken_; }

private:
    static constexpr std::size_t kRingEvents = 64;

    void HandBacklog();
    void Run();  // the thread

    const std::function<void()> beforeRaising_;
    HandOverRing<RaisedAdEvent, kRingEvents> toThread_;
    HandOverRing<RaisedAdEvent, kRingEvents> fromThread_;
    std::atomic<std::uint32_t> signal_{0};  // moved on by the frame thread to wake the thread
    std::atomic<bool> stopping_{false};

    // Frame thread only.
    std::deque<RaisedAdEvent> backlog_;  // handed while the ring was full
    std::size_t handed_ = 0;
    std::size_t taken_ = 0;

    std::thread thread_;
};

}  // namespace platform
