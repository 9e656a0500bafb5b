#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace platform {

// An advert request: how the advert should be chosen, as extra key/value pairs
// ("npa" = "1" asks for a non-personalised advert). Made with its builder, then
// handed to the service with the ad-unit identifier.
class AdRequest final {
public:
    class Builder;

    const std::map<std::string, std::string>& extras() const { return extras_; }
    bool HasExtra(const std::string& key, const std::string& value) const {
        const auto found = extras_.find(key);
        return found != extras_.end() && found->second == value;
    }

private:
    std::map<std::string, std::string> extras_;
};

class AdRequest::Builder final {
public:
    Builder& AddExtra(std::string key, std::string value) {
        request_.extras_[std::move(key)] = std::move(value);
        return *this;
    }
    AdRequest Build() const { return request_; }

private:
    AdRequest request_;
};

// The seven things a rewarded video tells whoever listens, in the order a watched
// video raises them: loaded (or failed to load), opening, started, rewarded, closed;
// leaving the application when the viewer follows the advert out of the game.
enum class AdEvent : std::uint8_t { Loaded, FailedToLoad, Opening, Started, Rewarded, Closed, LeavingApplication };

const char* AdEventName(AdEvent event);

// What an event carries: the failure message of a failed load, the reward of a
// rewarded one.
struct AdEventArgs {
    std::string message;
    std::string rewardType;
    double rewardAmount = 0.0;
};

class RewardedVideoService;
using AdHandler = std::function<void(RewardedVideoService& sender, const AdEventArgs& args)>;
using AdSubscription = std::uint64_t;

// The rewarded-video service of the advertising package: one per process. Loading
// is asynchronous and may fail; a loaded video can be shown once. Every event goes to
// every handler subscribed to it, on the frame thread, in the order it was raised,
// however the package raised it. The reward comes only for a video watched to the end.
class RewardedVideoService {
public:
    virtual ~RewardedVideoService() = default;

    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    // Frame thread only. Handlers run between frames; a handler removed while events
    // are being handed out gets none of the remaining ones.
    virtual AdSubscription Subscribe(AdEvent event, AdHandler handler) = 0;
    virtual void Unsubscribe(AdSubscription subscription) = 0;

    // The frame loop, once a frame after its step, with its real-time clock: hands the
    // events raised since the last call to their handlers, on the calling thread.
    virtual void Pump(double realTime) = 0;
};

}  // namespace platform
