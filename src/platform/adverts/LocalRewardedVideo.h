#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Random.h"
#include "platform/adverts/AdvertEventThread.h"
#include "platform/adverts/RewardedVideo.h"

namespace platform {

// How the stand-in advert network behaves: the share of requests it fills, how long
// a request takes (each one drawn between half and one and a half times this), and
// how long a video runs before it has earned its reward. Real seconds.
struct AdvertSettings {
    double fillRate = 0.9;
    double latencySeconds = 1.5;
    double videoSeconds = 5.0;
};

// A rewarded-video service with the shape of the phone package, driven by the frame
// loop's time: a request is decided from the network's own seeded stream and answered
// once its latency has passed, a video on show counts down to its reward, and each
// step raises its events in order. Time is what the frame loop says it is (its
// real-time clock, through `Pump`), so a fixed-step run sees the same adverts for the
// same seed. Everything it knows is the frame thread's: the status is read without
// waiting on anyone.
//
// Its events reach the handlers in one of two ways. Without a thread (the page, the
// headless runs, the replays) `Pump` hands out what was raised up to its time. With
// an `AdvertEventThread` (a desktop window), each event goes through that thread first,
// as a phone package raises its events on a thread of its own, and `Pump` hands out
// what has come back: a thread that falls behind delays the events, never the frame.
// A screen of the game shows the video while `CurrentStatus().showing`.
class LocalRewardedVideoService final : public RewardedVideoService {
public:
    struct Status {
        bool loaded = false;
        bool showing = false;
        bool pending = false;   // a request is waiting for its answer
        bool rewarded = false;  // the video on show has earned its reward
        double secondsLeft = 0.0;
        std::map<std::string, std::string> loadedExtras;  // the loaded video's request
        int requests = 0;                                 // requests taken since the start
    };

    // Mixed into the game's seed for the advert network's own stream, so adverts
    // never shift the game's draws.
    static constexpr std::uint64_t kSeedSalt = 0xA0761D6478BD642Full;

    // `thread` null: the events are handed out by `Pump` itself.
    LocalRewardedVideoService(AdvertSettings settings, std::uint64_t seed,
                              std::unique_ptr<AdvertEventThread> thread = nullptr);
    ~LocalRewardedVideoService() override;
    LocalRewardedVideoService(const LocalRewardedVideoService&) = delete;
    LocalRewardedVideoService& operator=(const LocalRewardedVideoService&) = delete;

    void LoadAd(const AdRequest& request, const std::string& adUnitId) override;
    bool IsLoaded() const override;
    void Show() override;
    AdSubscription Subscribe(AdEvent event, AdHandler handler) override;
    void Unsubscribe(AdSubscription subscription) override;

    // Moves the network's clock on to `realTime`, answers the request and ends the
    // countdown that are due by then, and hands the events that are ready to the
    // handlers on this thread.
    void Pump(double realTime) override;

    // The viewer's side, from the advert screen and the console; each takes effect at
    // once, and `Pump` hands out the events that follow. False when there is nothing
    // to act on.
    bool Close();             // the close button: early, or after the reward
    bool LeaveApplication();  // "learn more"
    bool ForceFill();         // the pending request is answered with a video now
    bool ForceFail();         // the pending request fails now
    bool ForceReward();       // the video on show runs to its end now
    // One of the four by the name the console gives it ("fill", "fail", "reward",
    // "close"); nothing for another name.
    std::optional<bool> Answer(std::string_view name);

    // Whether the status carries the loaded video's request: the screen that shows
    // the advert asks every frame and needs none of it.
    enum class Extras { Included, Left };
    Status CurrentStatus(Extras extras = Extras::Included) const;
    // Whether a video is on show now: `CurrentStatus().showing` without the rest.
    bool Showing() const { return showing_.has_value(); }
    // The extras of the latest requests taken (up to 64), oldest first.
    const std::vector<std::map<std::string, std::string>>& RequestHistory() const { return history_; }

    // Whether the events go through a thread of their own, and so reach the handlers
    // at a frame that only a recording of the session can tell again.
    bool RaisesOnItsOwnThread() const { return thread_ != nullptr; }
    // Events handed to the handlers since the start.
    std::uint64_t EventsHandedOut() const { return handedOut_; }
    // A replay's: from now on hand out no more than `total` events since the start, the
    // rest waiting for a later allowance (nothing: no limit).
    void LimitHandOut(std::optional<std::uint64_t> total) { handOutLimit_ = total; }
    // Events raised and not handed to the handlers yet.
    std::size_t EventsWaiting() const;

private:
    struct PendingLoad {
        AdRequest request;
        std::string adUnitId;
        double answerAt = 0.0;
        bool fills = false;
    };
    struct Video {
        AdRequest request;
        std::string adUnitId;
    };
    struct OnShow {
        Video video;
        double rewardAt = 0.0;
        bool rewarded = false;
    };
    struct Handler {
        AdSubscription id;
        AdEvent event;
        // Shared, so that handing an event out copies a pointer, not the handler.
        std::shared_ptr<const AdHandler> handler;
    };

    bool AnswerNow(bool fills);  // the pending request, if any
    void Raise(AdEvent event, AdEventArgs args = {});
    void RunTimers();
    void HandOut(const RaisedAdEvent& raised);

    const AdvertSettings settings_;
    Random random_;
    double now_ = 0.0;
    std::optional<PendingLoad> pending_;
    std::optional<Video> loaded_;
    std::optional<OnShow> showing_;
    std::vector<std::map<std::string, std::string>> history_;
    int requestsTaken_ = 0;

    std::vector<Handler> handlers_;
    AdSubscription nextSubscription_ = 1;
    std::vector<RaisedAdEvent> ready_;  // raised (or back from the thread), in order
    std::size_t readyFrom_ = 0;         // the first of `ready_` not handed out yet
    std::vector<AdSubscription> listeners_;
    std::uint64_t handedOut_ = 0;
    std::optional<std::uint64_t> handOutLimit_;

    std::unique_ptr<AdvertEventThread> thread_;
};

}  // namespace platform
