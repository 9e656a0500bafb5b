/*
 * Carries a rewarded video from request to grant. The first enable subscribes the handlers and
 * asks for a video; a display method then marks which grant is wanted and shows the video, and the
 * rewarded handler pays by that mark and clears it. Closing brings back the music and asks for the
 * next video. Each display method sets its own mark and clears the other's, so one video leads to
 * one kind of grant.
 */
#include "services/AdScript.h"

#include <string>

#include "flow/SceneManagement.h"
#include "platform/GameSettings.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"
#include "presentation/AudioManager.h"
#include "state/GameManager.h"
#include "state/Saturating.h"
#include "state/StoredKeys.h"
#include "store/Store.h"

namespace game {

namespace {
constexpr float kContinueButtonDrop = 0.05f;
}  // namespace

void AdScript::OnFirstEnable() {
    // The scene must have an object named SceneManager, since the result of Find is dereferenced
    // at once.
    sceneMan = world().Find("SceneManager")->Get<SceneManagement>();
    rewardVideoAd = &platform::Services::Adverts();
    using platform::AdEvent;
    Subscribe(AdEvent::Loaded, &AdScript::HandleRewardedVideoLoaded);
    Subscribe(AdEvent::FailedToLoad, &AdScript::HandleRewardedVideoFailedToLoad);
    Subscribe(AdEvent::Opening, &AdScript::HandleRewardedVideoOpened);
    Subscribe(AdEvent::Started, &AdScript::HandleRewardedVideoStarted);
    Subscribe(AdEvent::Rewarded, &AdScript::HandleRewardedVideoRewarded);
    Subscribe(AdEvent::Closed, &AdScript::HandleRewardedVideoClosed);
    Subscribe(AdEvent::LeavingApplication, &AdScript::HandleRewardedVideoLeftApplication);
    // Sent last, so the handlers are already in place for whatever events this request raises.
    RequestRewardedVideo();
}

// The lambda holds a bare this, so each returned subscription is kept for OnDestroy to cancel
// before the object goes.
void AdScript::Subscribe(platform::AdEvent event,
                         void (AdScript::*handler)(platform::RewardedVideoService&, const platform::AdEventArgs&)) {
    subscriptions_.push_back(rewardVideoAd->Subscribe(
        event, [this, handler](platform::RewardedVideoService& sender, const platform::AdEventArgs& args) {
            (this->*handler)(sender, args);
        }));
}

// If the first enable never came, the list is empty and the null service pointer is not touched.
void AdScript::OnDestroy() {
    for (const platform::AdSubscription subscription : subscriptions_) rewardVideoAd->Unsubscribe(subscription);
    subscriptions_.clear();
}

void AdScript::OnFrame() {
    // Without an advert button the note is left alone too. The service pointer stays null until
    // the first enable, a request or a display call sets it.
    if (continueBtn == nullptr || rewardVideoAd == nullptr) return;
    const bool ready = rewardVideoAd->IsLoaded();
    continueBtn->SetActive(ready);
    if (noAdvertNote != nullptr) noAdvertNote->SetActive(!ready);
}

void AdScript::RequestRewardedVideo() {
    rewardVideoAd = &platform::Services::Adverts();
    platform::AdRequest::Builder request;
    // Consent is read at each request: a video already loaded keeps the choice it was
    // asked for with.
    if (GameManager::Instance->personalAds != 1) request.AddExtra("npa", "1");
    rewardVideoAd->LoadAd(request.Build(), platform::Services::Settings().advertUnitId);
}

void AdScript::Display_Reward_Video() {
    // Fetched when needed: a tap may come before this object's first frame.
    rewardVideoAd = &platform::Services::Adverts();
    // Leaving before the marks change means a tap with no video loaded does not alter a pending
    // grant.
    if (!rewardVideoAd->IsLoaded()) return;
    // The reward to come is this video's: a grant left pending by an earlier video
    // closed before its end is dropped, so one watched video never pays two grants.
    rewardAd = true;
    continueAd = false;
    ShowVideo();
}

void AdScript::Display_Reward_Video_Continue() {
    // The button's sequence starts before the load check, so a tap is answered even when no video
    // can be shown.
    StartSequence("ButtonDrop", GameManager::Instance->ButtonDrop(continueBtn, kContinueButtonDrop));
    rewardVideoAd = &platform::Services::Adverts();
    if (!rewardVideoAd->IsLoaded()) return;
    continueAd = true;
    rewardAd = false;
    ShowVideo();
}

void AdScript::ShowVideo() {
    AudioManager& audio = *AudioManager::instance;
    // Read before the stop, since afterwards there would be no telling whether music had been
    // playing.
    musicHeld = audio.IsPlaying("MenuMusic");
    audio.Stop("MenuMusic");
    rewardVideoAd->Show();
}

void AdScript::HandleRewardedVideoLoaded(platform::RewardedVideoService&, const platform::AdEventArgs&) {
    platform::Log::Line("HandleRewardedVideoLoaded event received");
}

void AdScript::HandleRewardedVideoFailedToLoad(platform::RewardedVideoService&, const platform::AdEventArgs& args) {
    platform::Log::Line("HandleRewardedVideoFailedToLoad event received with message: " + args.message);
}

void AdScript::HandleRewardedVideoOpened(platform::RewardedVideoService&, const platform::AdEventArgs&) {
    platform::Log::Line("HandleRewardedVideoOpened event received");
}

void AdScript::HandleRewardedVideoStarted(platform::RewardedVideoService&, const platform::AdEventArgs&) {
    platform::Log::Line("HandleRewardedVideoStarted event received");
}

void AdScript::HandleRewardedVideoRewarded(platform::RewardedVideoService&, const platform::AdEventArgs&) {
    platform::Log::Line("HandleRewardedVideoRewarded event received");
    // Each mark is cleared along with its grant, so a second reward event for the same video
    // grants nothing.
    if (rewardAd) {
        GameManager& state = *GameManager::Instance;
        // The new total is written to the store before the texts are refreshed: 120 gold becomes
        // 170 in both places.
        state.gold = SaturatingAdd(state.gold, kStoreRewardGold);
        platform::Services::Store().Write(StoredKeys::kGold, state.gold);
        if (store != nullptr) store->Get<Store>()->SetCharacterTexts();
        rewardAd = false;
    }
    if (continueAd) {
        continueAd = false;
        sceneMan->PauseMenu2();
    }
}

void AdScript::HandleRewardedVideoClosed(platform::RewardedVideoService&, const platform::AdEventArgs&) {
    platform::Log::Line("HandleRewardedVideoClosed event received");
    // The screen under the video has its music back: the store's menu, or a death
    // panel whose video was closed before its reward (a continue has started the
    // music itself, and it plays on).
    if (musicHeld) {
        musicHeld = false;
        AudioManager& audio = *AudioManager::instance;
        if (!audio.IsPlaying("MenuMusic")) audio.Play("MenuMusic");
    }
    // Sent whether or not a reward came, so that a later tap can find a video loaded.
    RequestRewardedVideo();
}

void AdScript::HandleRewardedVideoLeftApplication(platform::RewardedVideoService&, const platform::AdEventArgs&) {
    platform::Log::Line("HandleRewardedVideoLeftApplication event received");
}

}  // namespace game
