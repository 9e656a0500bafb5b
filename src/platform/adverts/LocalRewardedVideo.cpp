/*
 * Simulates an advert network with at most one request waiting, one video loaded and one showing.
 * LoadAd draws whether and when its request is answered, RunTimers turns due times into events,
 * and Raise sends them through the advert thread or, without one, straight to the ready list. Pump
 * moves the clock on, runs the timers and calls the subscribers, so a handler runs from Pump and
 * not inside the call that raised its event. The Force calls bring a due time forward to now and
 * use the same timers.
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

LocalRewardedVideoService::LocalRewardedVideoService(AdvertSettings settings, std::uint64_t seed,
                                                     std::unique_ptr<AdvertEventThread> thread)
    : settings_(settings), random_(seed), thread_(std::move(thread)) {
    // A run's events come a few at a time: handing them out grows nothing.
    ready_.reserve(16);
    listeners_.reserve(16);
}

LocalRewardedVideoService::~LocalRewardedVideoService() = default;

void LocalRewardedVideoService::LoadAd(const AdRequest& request, const std::string& adUnitId) {
    ++requestsTaken_;
    history_.push_back(request.extras());
    // Only the oldest extras are dropped; the request count above still covers every request.
    if (history_.size() > kHistoryKept) history_.erase(history_.begin());
    PendingLoad load{request, adUnitId, 0.0, false};
    // Draws run from 0 to 999999, so a fill rate of 1 always fills, 0 never does, and 0.25 fills
    // on draws below 250000.
    load.fills = random_.Range(0, kDrawResolution) < settings_.fillRate * kDrawResolution;
    // The spread runs from 0.5 to 1.5, both ends included because of the + 1: a latency of 2
    // seconds is answered after 1 to 3 seconds.
    const double spread = 0.5 + static_cast<double>(random_.Range(0, kDrawResolution + 1)) / kDrawResolution;
    load.answerAt = now_ + settings_.latencySeconds * spread;
    // A newer request takes the place of one still waiting; a loaded video stays
    // ready until the newer one is answered.
    pending_ = std::move(load);
    RunTimers();  // a network without latency answers at once
}

bool LocalRewardedVideoService::IsLoaded() const { return loaded_.has_value(); }

void LocalRewardedVideoService::Show() {
    // A second call during a video is refused too, and leaves any newly loaded video in place.
    if (showing_ || !loaded_) {
        Log::Line("advert: show asked for with no video loaded");
        return;
    }
    showing_ = OnShow{std::move(*loaded_), now_ + settings_.videoSeconds, false};
    // Moving the video out leaves the optional engaged, so without this reset IsLoaded would still
    // say yes.
    loaded_.reset();
    Raise(AdEvent::Opening);
    Raise(AdEvent::Started);
    RunTimers();  // a video of no length has earned its reward at once
}

bool LocalRewardedVideoService::Close() {
    if (!showing_) return false;
    // Closing before the reward is due forfeits it, since RunTimers rewards only a video that is
    // still showing.
    showing_.reset();
    Raise(AdEvent::Closed);
    return true;
}

bool LocalRewardedVideoService::LeaveApplication() {
    if (!showing_) return false;
    Raise(AdEvent::LeavingApplication);
    return true;
}

// Overrides both draws made by LoadAd; false means that no request was waiting.
bool LocalRewardedVideoService::AnswerNow(bool fills) {
    if (!pending_) return false;
    pending_->fills = fills;
    pending_->answerAt = now_;
    RunTimers();
    return true;
}

bool LocalRewardedVideoService::ForceFill() { return AnswerNow(true); }
bool LocalRewardedVideoService::ForceFail() { return AnswerNow(false); }

bool LocalRewardedVideoService::ForceReward() {
    // Refusing a video already rewarded keeps the result honest: true means this call brought the
    // reward.
    if (!showing_ || showing_->rewarded) return false;
    showing_->rewardAt = now_;
    RunTimers();
    return true;
}

// An unknown name gives nullopt, while false means a known action that had nothing to act on.
std::optional<bool> LocalRewardedVideoService::Answer(std::string_view name) {
    if (name == "fill") return ForceFill();
    if (name == "fail") return ForceFail();
    if (name == "reward") return ForceReward();
    if (name == "close") return Close();
    return std::nullopt;
}

AdSubscription LocalRewardedVideoService::Subscribe(AdEvent event, AdHandler handler) {
    const AdSubscription id = nextSubscription_++;
    // Shared ownership lets HandOut keep a handler alive while it runs, even if it unsubscribes
    // itself or a new subscription moves the list.
    handlers_.push_back({id, event, std::make_shared<const AdHandler>(std::move(handler))});
    return id;
}

void LocalRewardedVideoService::Unsubscribe(AdSubscription subscription) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [subscription](const Handler& entry) { return entry.id == subscription; }),
                    handlers_.end());
}

void LocalRewardedVideoService::Raise(AdEvent event, AdEventArgs args) {
    if (thread_) {
        thread_->Hand({event, std::move(args)});
    } else {
        ready_.push_back({event, std::move(args)});
    }
}

// Each due time fires once: an answered request is cleared and a rewarded video is marked. A fill
// replaces an unshown video, while a failure leaves it ready.
void LocalRewardedVideoService::RunTimers() {
    if (pending_ && now_ >= pending_->answerAt) {
        if (pending_->fills) {
            loaded_ = Video{std::move(pending_->request), std::move(pending_->adUnitId)};
            Raise(AdEvent::Loaded);
        } else {
            Raise(AdEvent::FailedToLoad, {"No fill: the advert network had no video for this request", {}, 0.0});
        }
        pending_.reset();
    }
    if (showing_ && !showing_->rewarded && now_ >= showing_->rewardAt) {
        showing_->rewarded = true;
        Raise(AdEvent::Rewarded, {{}, "Reward", kRewardAmount});
    }
}

void LocalRewardedVideoService::Pump(double realTime) {
    // The clock never runs back: after 10.0, a frame time of 9.5 leaves it at 10.0.
    now_ = std::max(now_, realTime);
    RunTimers();
    if (thread_) thread_->TakeRaised(ready_);
    // What a handler raises (a video shown from a handler) waits for the next frame.
    const std::size_t end = ready_.size();
    // When the limit stops the loop, the events left keep their place and `readyFrom_` marks where
    // a later call goes on.
    while (readyFrom_ < end && (!handOutLimit_ || handedOut_ < *handOutLimit_)) {
        // Taken out first: a handler may raise more, which moves the list.
        const RaisedAdEvent raised = std::move(ready_[readyFrom_++]);
        ++handedOut_;
        HandOut(raised);
    }
    // Cleared only once everything is handed out, so events raised by handlers during the loop are
    // kept.
    if (readyFrom_ == ready_.size()) {
        ready_.clear();
        readyFrom_ = 0;
    }
}

void LocalRewardedVideoService::HandOut(const RaisedAdEvent& raised) {
    // The ids are gathered before any handler runs, so one subscribed during this event first
    // hears the next.
    listeners_.clear();
    for (const Handler& entry : handlers_) {
        if (entry.event == raised.event) listeners_.push_back(entry.id);
    }
    // A handler may subscribe or unsubscribe others (or itself) as it runs: each one
    // is looked up again and called from a copy. No handler can reach this again.
    for (const AdSubscription id : listeners_) {
        const auto found =
            std::find_if(handlers_.begin(), handlers_.end(), [id](const Handler& entry) { return entry.id == id; });
        if (found == handlers_.end()) continue;  // removed by an earlier handler
        const std::shared_ptr<const AdHandler> handler = found->handler;
        (*handler)(*this, raised.args);
    }
}

LocalRewardedVideoService::Status LocalRewardedVideoService::CurrentStatus(Extras extras) const {
    Status status;
    status.loaded = loaded_.has_value();
    status.showing = showing_.has_value();
    status.pending = pending_.has_value();
    if (showing_) {
        status.rewarded = showing_->rewarded;
        status.secondsLeft = std::max(0.0, showing_->rewardAt - now_);
    }
    if (loaded_ && extras == Extras::Included) status.loadedExtras = loaded_->request.extras();
    status.requests = requestsTaken_;
    return status;
}

// Counts both sides of the hand-over: eight listed events with three handed out, plus two in
// flight, make seven.
std::size_t LocalRewardedVideoService::EventsWaiting() const {
    return ready_.size() - readyFrom_ + (thread_ ? thread_->InFlight() : 0);
}

}  // namespace platform
