#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Random.h"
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

// A rewarded-video service for a desktop, with the shape of the phone package: a
// worker thread takes the requests, decides each one from its own seeded stream
// after its latency, runs the video's countdown and raises the events; the frame
// loop hands them to the handlers in order with `Pump`. Time is what the frame loop
// says it is (its real-time clock), so a fixed-step run sees the same adverts for
// the same seed. A screen of the game shows the video while `Status().showing`.
class LocalRewardedVideoService final : public RewardedVideoService {
public:
    struct Status {
        bool loaded = false;
        bool showing = false;
        bool pending = false;   // a request is waiting for its answer
        bool rewarded = false;  // the video on show has earned its reward
        double secondsLeft = 0.0;
        std::map<std::string, std::string> loadedExtras;  // the loaded video's request
        int requests = 0;  // requests taken since the start
    };

    // Mixed into the game's seed for the advert network's own stream, so adverts
    // never shift the game's draws.
    static constexpr std::uint64_t kSeedSalt = 0xA0761D6478BD642Full;

    LocalRewardedVideoService(AdvertSettings settings, std::uint64_t seed);
    ~LocalRewardedVideoService() override;
    LocalRewardedVideoService(const LocalRewardedVideoService&) = delete;
    LocalRewardedVideoService& operator=(const LocalRewardedVideoService&) = delete;

    void LoadAd(const AdRequest& request, const std::string& adUnitId) override;
    bool IsLoaded() const override;
    void Show() override;
    AdSubscription Subscribe(AdEvent event, AdHandler handler) override;
    void Unsubscribe(AdSubscription subscription) override;

    // Moves the network's clock to `realTime`, lets the worker finish everything due
    // by then, and hands what it raised to the handlers on this thread.
    void Pump(double realTime) override;

    // The viewer's side, from the advert screen and the console. Each is a request to
    // the worker; `Pump` delivers what follows. False when there is nothing to act on.
    bool Close();              // the close button: early, or after the reward
    bool LeaveApplication();   // "learn more"
    bool ForceFill();          // the pending request is answered with a video now
    bool ForceFail();          // the pending request fails now
    bool ForceReward();        // the video on show runs to its end now
    // One of the four by the name the console gives it ("fill", "fail", "reward",
    // "close"); nothing for another name.
    std::optional<bool> Answer(std::string_view name);

    // Whether the status carries the loaded video's request: the screen that shows
    // the advert asks every frame and needs none of it.
    enum class Extras { Included, Left };
    // Waits until the worker has taken every request made so far.
    Status CurrentStatus(Extras extras = Extras::Included);
    // The extras of the latest requests taken (up to 64), oldest first, once the
    // worker has taken every one made so far.
    std::vector<std::map<std::string, std::string>> RequestHistory();

private:
    enum class Command : std::uint8_t { Load, Show, Close, Leave, Fill, Fail, Reward };
    // A request to the worker, stamped with the network's time when it was made, so
    // the worker's timings never depend on when it happens to wake.
    struct Order {
        Command command;
        double at = 0.0;
        AdRequest request;
        std::string adUnitId;
    };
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
    struct Raised {
        AdEvent event;
        AdEventArgs args;
    };
    struct Handler {
        AdSubscription id;
        AdEvent event;
        AdHandler handler;
    };

    // Sends the command once earlier ones are taken, if `holds` then says there is
    // something to act on.
    bool PostIf(Command command, bool (LocalRewardedVideoService::*holds)() const);
    bool OnShowNow() const;        // under the lock
    bool WaitingNow() const;       // under the lock
    bool CountingDownNow() const;  // under the lock
    void WorkerLoop();
    void Take(Order& order);  // worker, under the lock
    void RunTimers();         // worker, under the lock
    void Raise(AdEvent event, AdEventArgs args = {});  // worker, under the lock
    bool WorkDue() const;

    const AdvertSettings settings_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    std::deque<Order> orders_;
    std::uint64_t asked_ = 0;     // generations of work asked of the worker
    std::uint64_t finished_ = 0;  // generations the worker has finished
    bool stopping_ = false;
    double now_ = 0.0;
    Random random_;  // worker only
    std::optional<PendingLoad> pending_;
    std::optional<Video> loaded_;
    std::optional<OnShow> showing_;
    std::vector<Raised> raised_;
    std::vector<std::map<std::string, std::string>> history_;
    int requestsTaken_ = 0;

    // Frame thread only.
    std::vector<Handler> handlers_;
    AdSubscription nextSubscription_ = 1;
    std::vector<Raised> delivering_;

    std::thread worker_;
};

}  // namespace platform
