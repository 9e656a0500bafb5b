#pragma once

#include <vector>

#include "platform/adverts/RewardedVideo.h"
#include "platform/engine/Behaviour.h"

namespace engine {
class GameObject;
}

namespace game {

class SceneManagement;

// The advert glue of one scene: keeps a rewarded video loading, shows it when the
// store or the death panel asks, and turns its reward into the grant it was shown
// for: 50 gold in the store, a continue on the death panel. The service hands every
// event over on the frame thread, so the grants run there like any button.
class AdScript final : public engine::Behaviour {
public:
    static constexpr int kStoreRewardGold = 50;

    platform::RewardedVideoService* rewardVideoAd = nullptr;
    SceneManagement* sceneMan = nullptr;
    engine::GameObject* continueBtn = nullptr;  // set by the scene: the death panel's advert button
    engine::GameObject* store = nullptr;        // set by the scene: the object carrying the Store
    // Set by the scene beside the advert button: says why there is no button.
    engine::GameObject* noAdvertNote = nullptr;
    bool rewardAd = false;    // a store video is on show, its reward still to come
    bool continueAd = false;  // a continue video is on show, its reward still to come
    // The menu music was playing when the video on show stopped it: it plays again when
    // the video closes, unless the reward has started it already.
    bool musicHeld = false;

    void RequestRewardedVideo();
    void Display_Reward_Video();
    void Display_Reward_Video_Continue();

    void HandleRewardedVideoLoaded(platform::RewardedVideoService& sender, const platform::AdEventArgs& args);
    void HandleRewardedVideoFailedToLoad(platform::RewardedVideoService& sender, const platform::AdEventArgs& args);
    void HandleRewardedVideoOpened(platform::RewardedVideoService& sender, const platform::AdEventArgs& args);
    void HandleRewardedVideoStarted(platform::RewardedVideoService& sender, const platform::AdEventArgs& args);
    void HandleRewardedVideoRewarded(platform::RewardedVideoService& sender, const platform::AdEventArgs& args);
    void HandleRewardedVideoClosed(platform::RewardedVideoService& sender, const platform::AdEventArgs& args);
    void HandleRewardedVideoLeftApplication(platform::RewardedVideoService& sender, const platform::AdEventArgs& args);

protected:
    // First frame: finds the scene's SceneManagement, subscribes to the service and
    // sends the first request.
    void OnFirstEnable() override;
    // Every frame: the death panel's advert button is there only while a video is
    // ready, with a note in its place when none is.
    void OnFrame() override;
    // A scene that has been left acts on no later event.
    void OnDestroy() override;

private:
    // Silences the menu music for the video and shows it.
    void ShowVideo();
    void Subscribe(platform::AdEvent event,
                   void (AdScript::*handler)(platform::RewardedVideoService&, const platform::AdEventArgs&));

    std::vector<platform::AdSubscription> subscriptions_;
};

}  // namespace game
