/*
 * Passes advert events from the frame thread to a worker and back through two rings, one for each
 * direction. Run moves what Hand queued into the second ring, where TakeRaised collects it. Events
 * that do not fit the first ring wait in a backlog that goes ahead of newer ones, which keeps the
 * order.
 */
#include "platform/adverts/AdvertEventThread.h"

#include <chrono>
#include <utility>

namespace platform {

namespace {
// How long the thread rests when the frame loop has not taken back what it raised.
constexpr std::chrono::milliseconds kRestWhileFull{1};
}  // namespace

AdvertEventThread::AdvertEventThread(std::function<void()> beforeRaising)
    : beforeRaising_(std::move(beforeRaising)), thread_([this] { Run(); }) {}

AdvertEventThread::~AdvertEventThread() {
    stopping_.store(true, std::memory_order_release);
    signal_.fetch_add(1, std::memory_order_release);
    signal_.notify_one();
    thread_.join();
}

void AdvertEventThread::HandBacklog() {
    while (!backlog_.empty() && toThread_.TryPush(backlog_.front())) backlog_.pop_front();
}

void AdvertEventThread::Hand(RaisedAdEvent event) {
    ++handed_;
    HandBacklog();
    // A refused push leaves the event intact, so it can still be moved into the backlog.
    if (!backlog_.empty() || !toThread_.TryPush(event)) backlog_.push_back(std::move(event));
    signal_.fetch_add(1, std::memory_order_release);
    signal_.notify_one();
}

void AdvertEventThread::TakeRaised(std::vector<RaisedAdEvent>& into) {
    if (!backlog_.empty()) {
        HandBacklog();
        signal_.fetch_add(1, std::memory_order_release);
        signal_.notify_one();
    }
    RaisedAdEvent event;
    while (fromThread_.TryPop(event)) {
        into.push_back(std::move(event));
        ++taken_;
    }
}

void AdvertEventThread::Run() {
    RaisedAdEvent event;
    for (;;) {
        // Read before draining: an event handed over after the last pop changes the signal, so the
        // wait below returns instead of sleeping through it.
        const std::uint32_t seen = signal_.load(std::memory_order_acquire);
        while (toThread_.TryPop(event)) {
            if (beforeRaising_) beforeRaising_();
            while (!fromThread_.TryPush(event)) {
                // The destructor takes nothing back while it joins, so a full ring would otherwise
                // hold this loop forever.
                if (stopping_.load(std::memory_order_acquire)) return;
                std::this_thread::sleep_for(kRestWhileFull);
            }
        }
        if (stopping_.load(std::memory_order_acquire)) return;
        signal_.wait(seen, std::memory_order_acquire);
    }
}

}  // namespace platform
