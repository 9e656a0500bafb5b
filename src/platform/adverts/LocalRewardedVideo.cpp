/*
 * Simulates an advert network on a worker thread that shares its state with the frame thread under
 * `mutex_`. Requests are queued with the current network time and counted in `asked_`; the worker
 * empties the queue, runs the timers, brings `finished_` up to that count and signals `settled_`.
 * `Pump` advances the clock, waits for the worker to catch up and then calls the handlers on its
 * own thread without the lock. A request that fills moves from `pending_` to `loaded_` and, once
 * shown, to `showing_`, with at most one in each place.
 */
#include "platform/adverts/LocalRewardedVideo.h"

#include <algorithm>
#include <utility>

#include "platform/Log.h"

namespace platform {

namespace {
constexpr int kDrawResolution = 1000000;
constexpr double kRewardAmount = 1.0;
constexpr std::size_t kHistoryKept = 64;
}  // namespace

const char* AdEventName(AdEvent event) {
    switch (event) {
        case AdEvent::Loaded: return "loaded";
        case AdEvent::FailedToLoad: return "failed to load";
        case AdEvent::Opening: return "opening";
        case AdEvent::Started: return "started";
        case AdEvent::Rewarded: return "rewarded";
        case AdEvent::Closed: return "closed";
        case AdEvent::LeavingApplication: return "leaving the application";
    }
    return "unknown";
}

// The thread starts inside the initialiser list, which works because `worker_` is declared last:
// every member the loop touches is already built.
LocalRewardedVideoService::LocalRewardedVideoService(AdvertSettings settings, std::uint64_t seed)
    : settings_(settings), random_(seed), worker_([this] { WorkerLoop(); }) {}

LocalRewardedVideoService::~LocalRewardedVideoService() {
    {
        // Setting the flag under the lock keeps the worker from missing the wake between its check
        // and its wait. Orders still queued are dropped, and events not yet pumped are never
        // delivered.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

// --- the frame thread's side ----------------------------------------------------------------

bool LocalRewardedVideoService::PostIf(Command command, bool (LocalRewardedVideoService::*holds)() const) {
    std::unique_lock lock(mutex_);
    // Earlier requests are taken first, so the check sees what they did.
    settled_.wait(lock, [this] { return finished_ >= asked_; });
    // The queue is empty here and the lock is held until the push, so this order is the next thing
    // the worker takes and the state just checked still holds then.
    if (!(this->*holds)()) return false;
    orders_.push_back({command, now_, {}, {}});
    ++asked_;
    wake_.notify_one();
    return true;
}

bool LocalRewardedVideoService::OnShowNow() const { return showing_.has_value(); }
bool LocalRewardedVideoService::WaitingNow() const { return pending_.has_value(); }
bool LocalRewardedVideoService::CountingDownNow() const { return showing_.has_value() && !showing_->rewarded; }

void LocalRewardedVideoService::LoadAd(const AdRequest& request, const std::string& adUnitId) {
    std::lock_guard lock(mutex_);
    // The order keeps its own copies of the request and identifier, because the worker reads them
    // after this call may have returned.
    orders_.push_back({Command::Load, now_, request, adUnitId});
    ++asked_;
    wake_.notify_one();
}

bool LocalRewardedVideoService::IsLoaded() const {
    // Does not wait for the worker, so a load or show asked for a moment ago may not be reflected
    // yet.
    std::lock_guard lock(mutex_);
    return loaded_.has_value();
}

void LocalRewardedVideoService::Show() {
    std::lock_guard lock(mutex_);
    orders_.push_back({Command::Show, now_, {}, {}});
    ++asked_;
    wake_.notify_one();
}

bool LocalRewardedVideoService::Close() { return PostIf(Command::Close, &LocalRewardedVideoService::OnShowNow); }

bool LocalRewardedVideoService::LeaveApplication() {
    return PostIf(Command::Leave, &LocalRewardedVideoService::OnShowNow);
}

bool LocalRewardedVideoService::ForceFill() { return PostIf(Command::Fill, &LocalRewardedVideoService::WaitingNow); }
bool LocalRewardedVideoService::ForceFail() { return PostIf(Command::Fail, &LocalRewardedVideoService::WaitingNow); }

bool LocalRewardedVideoService::ForceReward() {
    return PostIf(Command::Reward, &LocalRewardedVideoService::CountingDownNow);
}

std::optional<bool> LocalRewardedVideoService::Answer(std::string_view name) {
    if (name == "fill") return ForceFill();
    if (name == "fail") return ForceFail();
    if (name == "reward") return ForceReward();
    if (name == "close") return Close();
    return std::nullopt;
}

AdSubscription LocalRewardedVideoService::Subscribe(AdEvent event, AdHandler handler) {
    // Identifiers count up and are not reused, so an old one cannot remove somebody else's
    // handler.
    const AdSubscription id = nextSubscription_++;
    handlers_.push_back({id, event, std::move(handler)});
    return id;
}

void LocalRewardedVideoService::Unsubscribe(AdSubscription subscription) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [subscription](const Handler& entry) { return entry.id == subscription; }),
                    handlers_.end());
}

// Called under the lock. The time checks have to match those in `RunTimers`: a timer missing here
// would sit overdue until some other request woke the worker.
bool LocalRewardedVideoService::WorkDue() const {
    if (!orders_.empty()) return true;
    if (pending_ && now_ >= pending_->answerAt) return true;
    return showing_ && !showing_->rewarded && now_ >= showing_->rewardAt;
}

void LocalRewardedVideoService::Pump(double realTime) {
    {
        std::unique_lock lock(mutex_);
        // The network's clock never runs backwards, even if the caller's does.
        now_ = std::max(now_, realTime);
        if (WorkDue()) {
            // Raising the count without adding an order asks for a pass that may do nothing but
            // run the timers.
            ++asked_;
            wake_.notify_one();
        }
        settled_.wait(lock, [this] { return finished_ >= asked_; });
        delivering_.clear();
        delivering_.swap(raised_);
    }
    // Outside the lock: a handler may ask the service for more.
    std::vector<AdSubscription> listeners;
    // Events raised by what a handler asks for gather in `raised_` and wait for the next call, so
    // this list does not change while it is walked.
    for (const Raised& raised : delivering_) {
        listeners.clear();
        // Identifiers are collected first because a handler may add or remove entries in
        // `handlers_`. One subscribed during this event misses it but hears later events of the
        // same batch.
        for (const Handler& entry : handlers_) {
            if (entry.event == raised.event) listeners.push_back(entry.id);
        }
        for (const AdSubscription id : listeners) {
            const auto found = std::find_if(handlers_.begin(), handlers_.end(),
                                            [id](const Handler& entry) { return entry.id == id; });
            if (found == handlers_.end()) continue;  // removed by an earlier handler
            const AdHandler handler = found->handler;  // the handler may unsubscribe itself
            handler(*this, raised.args);
        }
    }
    delivering_.clear();
}

LocalRewardedVideoService::Status LocalRewardedVideoService::CurrentStatus(Extras extras) {
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [this] { return finished_ >= asked_; });
    Status status;
    status.loaded = loaded_.has_value();
    status.showing = showing_.has_value();
    status.pending = pending_.has_value();
    if (showing_) {
        status.rewarded = showing_->rewarded;
        // A 5-second video shown at time 10 has `rewardAt` 15, so at 12 this gives 3, and from 15
        // on it stays at 0.
        status.secondsLeft = std::max(0.0, showing_->rewardAt - now_);
    }
    if (loaded_ && extras == Extras::Included) status.loadedExtras = loaded_->request.extras();
    status.requests = requestsTaken_;
    return status;
}

std::vector<std::map<std::string, std::string>> LocalRewardedVideoService::RequestHistory() {
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [this] { return finished_ >= asked_; });
    return history_;
}

// --- the worker thread ----------------------------------------------------------------------

void LocalRewardedVideoService::WorkerLoop() {
    // The lock is released only while waiting, so the frame thread never sees a pass half done.
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || finished_ < asked_; });
        if (stopping_) return;
        // One pass can settle several requests: with `finished_` at 4 and `asked_` at 7, it ends
        // with both at 7.
        const std::uint64_t target = asked_;
        while (!orders_.empty()) {
            Order order = std::move(orders_.front());
            orders_.pop_front();
            Take(order);
        }
        // Timers run after the orders, so a forced answer or reward, which only moves its time to
        // the order's, takes effect in the same pass.
        RunTimers();
        finished_ = target;
        settled_.notify_all();
    }
}

void LocalRewardedVideoService::Raise(AdEvent event, AdEventArgs args) { raised_.push_back({event, std::move(args)}); }

void LocalRewardedVideoService::Take(Order& order) {
    switch (order.command) {
        case Command::Load: {
            ++requestsTaken_;
            history_.push_back(order.request.extras());
            if (history_.size() > kHistoryKept) history_.erase(history_.begin());
            PendingLoad load{std::move(order.request), std::move(order.adUnitId), 0.0, false};
            // The outcome is settled now and revealed after the latency. With a fill rate of 0.9,
            // draws from 0 to 899999 fill and the rest fail.
            load.fills = random_.Range(0, kDrawResolution) < settings_.fillRate * kDrawResolution;
            // The spread runs from 0.5 to 1.5 inclusive, so a latency of 1.5 seconds becomes 0.75
            // to 2.25. It is drawn for failing requests too, so an outcome does not change how
            // later requests draw.
            const double spread = 0.5 + static_cast<double>(random_.Range(0, kDrawResolution + 1)) / kDrawResolution;
            load.answerAt = order.at + settings_.latencySeconds * spread;
            // A newer request takes the place of one still waiting; a loaded video
            // stays ready until the newer one is answered.
            pending_ = std::move(load);
            break;
        }
        case Command::Show:
            // Also refused while a video is on show; one loaded in the meantime stays ready for a
            // later show.
            if (showing_ || !loaded_) {
                Log::Line("advert: show asked for with no video loaded");
                break;
            }
            showing_ = OnShow{std::move(*loaded_), order.at + settings_.videoSeconds, false};
            // Moving out of an optional leaves it engaged, so without the reset the same video
            // would still count as loaded.
            loaded_.reset();
            Raise(AdEvent::Opening);
            Raise(AdEvent::Started);
            break;
        case Command::Close:
            if (!showing_) break;
            // Dropping the video also drops its countdown, so an early close earns nothing, even
            // when the reward falls due in this same pass.
            showing_.reset();
            Raise(AdEvent::Closed);
            break;
        case Command::Leave:
            // The video stays on show and its countdown carries on.
            if (showing_) Raise(AdEvent::LeavingApplication);
            break;
        case Command::Fill:
        case Command::Fail:
            if (!pending_) break;
            pending_->fills = order.command == Command::Fill;
            pending_->answerAt = order.at;
            break;
        case Command::Reward:
            if (showing_ && !showing_->rewarded) showing_->rewardAt = order.at;
            break;
    }
}

void LocalRewardedVideoService::RunTimers() {
    if (pending_ && now_ >= pending_->answerAt) {
        if (pending_->fills) {
            // Replaces an earlier video that was never shown. A failed load leaves `loaded_`
            // alone, so that earlier video can still be shown.
            loaded_ = Video{std::move(pending_->request), std::move(pending_->adUnitId)};
            Raise(AdEvent::Loaded);
        } else {
            Raise(AdEvent::FailedToLoad, {"No fill: the advert network had no video for this request", {}, 0.0});
        }
        pending_.reset();
    }
    if (showing_ && !showing_->rewarded && now_ >= showing_->rewardAt) {
        // The flag limits the reward to one per showing, since the video stays in `showing_` until
        // it is closed.
        showing_->rewarded = true;
        Raise(AdEvent::Rewarded, {{}, "Reward", kRewardAmount});
    }
}

}  // namespace platform
