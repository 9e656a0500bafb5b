// Rewarded videos through the game: the scenes as the content builds them and the
// stand-in advert network on the frame loop's fixed steps.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>

#include "platform/Log.h"
#include "platform/MobileServices.h"
#include "platform/adverts/LocalRewardedVideo.h"
#include "platform/engine/Button.h"
#include "platform/engine/Input.h"
#include "platform/engine/Text.h"
#include "services/AdScript.h"
#include "services/ConsentScript.h"
#include "store/Store.h"
#include "support/FlowFixture.h"

namespace {

using flow::Game;
using game::SceneManagement;

// A little over the video's countdown to its reward.
constexpr double kWholeVideo = platform::AdvertSettings{}.videoSeconds + 0.1;

// Starts the game with 20 gold and drives the advert network by hand: a test has the scene's
// request answered, lets the frames carry the news, starts the video through AdScript, the store
// or a button, and lets real time pass up to the reward or closes early.
struct AdvertGame : Game {
    AdvertGame() : Game({{"gold", 20}}) {}

    platform::Log::Capture quiet;

    platform::LocalRewardedVideoService& Network() { return services.adverts(); }
    // Looked up on every call because a scene load builds a new AdScript; a reference kept from
    // before a load must not be used after it.
    game::AdScript& Ads() const { return *world.Find("AdScript")->Get<game::AdScript>(); }
    bool Shown(const char* name) const { return world.Find(name) != nullptr; }

    // The request the scene sent is answered with a video.
    void VideoReady() {
        // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
        // and may show further failures.
        ASSERT_TRUE(Network().ForceFill());
        Frames(1);
        ASSERT_TRUE(Network().IsLoaded());
    }
    void CloseVideo() {
        ASSERT_TRUE(Network().Close());
        Frames(1);
    }
    // Into a run, to the moment the death panel offers its choice.
    void DeadWithChoice() {
        Load(game::BuildIndex(game::Scene::Game));
        // The video has to be loaded before the death: the panel offers the advert's continue when
        // one is ready and a note when none is.
        VideoReady();
        ASSERT_TRUE(DieInTheRun());
        WaitForDeathPanelButtons();
    }
};

TEST(AdvertFlow, TheStoresVideoWatchedToItsEndPays50GoldOnceAndStoresIt) {
    AdvertGame game;
    game.VideoReady();
    // A default id belongs to no thread, so the comparison below also fails if no reward ever
    // comes.
    std::thread::id rewardThread;
    game.Network().Subscribe(platform::AdEvent::Rewarded,
                             [&](platform::RewardedVideoService&, const platform::AdEventArgs&) {
                                 rewardThread = std::this_thread::get_id();
                             });
    game.Screens().ItemStore();
    game.Frames(1);
    game::Store& store = *game.Screens().storeScreen->Get<game::Store>();
    store.ViewPurchaseables();
    store.BuyCharacter_WithAchievement();  // the third rack's "Watch"
    game.Frames(1);
    EXPECT_TRUE(game.Shown("AdvertVideo")) << "the advert covers the store";
    EXPECT_FALSE(game.Playing("MenuMusic"));
    game.RealSeconds(kWholeVideo);
    game.CloseVideo();
    // A further second gives a second grant the time to show itself.
    game.RealSeconds(1.0);

    // 20 to begin with and 50 for the video; paid twice it would be 120.
    EXPECT_EQ(game.State().gold, 70);
    EXPECT_EQ(game.Store().Read("gold"), 70);
    EXPECT_EQ(store.StoreGoldText->text, "70") << "the store shows the new gold";
    EXPECT_EQ(rewardThread, std::this_thread::get_id()) << "grants run on the frame thread";
    EXPECT_FALSE(game.Shown("AdvertVideo"));
    EXPECT_TRUE(game.Network().CurrentStatus().pending) << "the close sends the next request";
}

TEST(AdvertFlow, AContinueVideoWatchedToItsEndReturnsThePlayerUnderThePauseOverlay) {
    AdvertGame game;
    game.DeadWithChoice();
    EXPECT_TRUE(game.Shown("Display_Reward_Video_Continue"));
    EXPECT_FALSE(game.Shown("NoAdvertNote"));

    // Pressed as a player would, so the button's link to the script is tested too.
    ASSERT_TRUE(game.world.Press(*game.world.Find("Display_Reward_Video_Continue")->Get<engine::Button>()));
    game.Frames(1);
    ASSERT_TRUE(game.Network().CurrentStatus().showing);
    // The advert is still open through the checks that follow: the reward acts when the video has
    // run its time, not when it is closed.
    game.RealSeconds(kWholeVideo);

    SceneManagement& screens = game.Screens();
    EXPECT_TRUE(game.State().gamePaused);
    EXPECT_EQ(game.world.timeScale(), 0.0);
    EXPECT_TRUE(game.State().playerAlive);
    EXPECT_EQ(game.Controller().health, 1);
    EXPECT_FALSE(game.State().epic_run);
    EXPECT_TRUE(screens.pauseMenu->activeSelf());
    EXPECT_FALSE(screens.deathPanel->activeSelf());
    EXPECT_FALSE(screens.respawning);

    game.CloseVideo();
    game.RealSeconds(1.0);
    EXPECT_EQ(game.world.timeScale(), 0.0) << "play resumes only through the overlay";
    EXPECT_EQ(game.State().gold, 20);
}

// The reward opens the pause overlay under the advert, which stays on screen until it
// is closed: Escape (the gamepad's Start too) must not resume the run behind it.
TEST(AdvertFlow, EscapeUnderTheAdvertLeavesTheRunPausedUntilTheAdvertCloses) {
    AdvertGame game;
    game.DeadWithChoice();
    game.Ads().Display_Reward_Video_Continue();
    game.RealSeconds(kWholeVideo);
    SceneManagement& screens = game.Screens();
    ASSERT_TRUE(game.Network().CurrentStatus().showing);
    ASSERT_TRUE(screens.pauseMenu->activeSelf()) << "the reward has opened the overlay";

    for (int press = 0; press < 2; ++press) {
        game.world.input().QueueKeyDown(engine::Key::Escape);
        game.RealSeconds(1.0);
    }
    EXPECT_TRUE(game.State().gamePaused);
    EXPECT_TRUE(screens.pauseMenu->activeSelf());
    EXPECT_EQ(screens.countdownText->text, "") << "no countdown runs unseen";
    EXPECT_EQ(game.world.timeScale(), 0.0);

    game.CloseVideo();
    game.world.input().QueueKeyDown(engine::Key::Escape);
    game.Frames(1);
    EXPECT_EQ(screens.countdownText->text, "3") << "with the advert gone, Escape resumes";
    EXPECT_FALSE(screens.pauseMenu->activeSelf());
}

TEST(AdvertFlow, AVideoClosedBeforeItsEndGrantsNothing) {
    AdvertGame game;
    game.VideoReady();
    game.Ads().Display_Reward_Video();
    game.RealSeconds(2.0);
    game.CloseVideo();
    // Waiting out the full length after the close shows that the reward's countdown does not run
    // on unseen.
    game.RealSeconds(kWholeVideo);
    EXPECT_EQ(game.State().gold, 20);
    EXPECT_EQ(game.Store().Read("gold"), 20);

    game.DeadWithChoice();
    game.Ads().Display_Reward_Video_Continue();
    game.RealSeconds(2.0);
    game.CloseVideo();
    game.RealSeconds(kWholeVideo);
    EXPECT_FALSE(game.State().playerAlive);
    EXPECT_TRUE(game.Screens().deathPanelButtons->activeInHierarchy()) << "the choice stays up";
    EXPECT_EQ(game.world.timeScale(), 0.0);
}

TEST(AdvertFlow, WithNoVideoReadyTheButtonOnlyMovesAndTheNoteExplains) {
    AdvertGame game;
    game.Load(game::BuildIndex(game::Scene::Game));
    // The scene's request is answered with a failure, so the death panel opens with no video
    // loaded.
    ASSERT_TRUE(game.Network().ForceFail());
    ASSERT_TRUE(game.DieInTheRun());
    game.WaitForDeathPanelButtons();
    EXPECT_FALSE(game.Shown("Display_Reward_Video_Continue"));
    EXPECT_TRUE(game.Shown("NoAdvertNote"));

    game::AdScript& ads = game.Ads();
    const float restY = ads.continueBtn->localPosition.y;
    ads.Display_Reward_Video_Continue();
    EXPECT_LT(ads.continueBtn->localPosition.y, restY) << "the press movement";
    game.RealSeconds(0.2);
    // The button is back where it was 0.2 s later, so repeated presses do not walk it down the
    // panel.
    EXPECT_FLOAT_EQ(ads.continueBtn->localPosition.y, restY);
    EXPECT_FALSE(ads.continueAd);
    EXPECT_FALSE(game.Network().CurrentStatus().showing);
}

TEST(AdvertFlow, AReloadedSceneNeverGrantsTwice) {
    AdvertGame game;
    game.VideoReady();
    game.Ads().Display_Reward_Video();  // closed early: its grant stays pending here
    game.Frames(1);
    game.CloseVideo();
    // Two loads, so that scripts of earlier scenes would show themselves if they were still
    // listening: a second grant would bring the gold to 120.
    game.Load(game::BuildIndex(game::Scene::MainMenu));
    game.Load(game::BuildIndex(game::Scene::MainMenu));
    game.VideoReady();
    game.Ads().Display_Reward_Video();
    game.RealSeconds(kWholeVideo);
    game.CloseVideo();
    EXPECT_EQ(game.State().gold, 70) << "one grant for one watched video";
}

TEST(AdvertFlow, AStoreVideoClosedEarlyDoesNotAlsoPayWhenAContinueVideoIsWatched) {
    AdvertGame game;
    game.DeadWithChoice();
    game::AdScript& ads = game.Ads();
    ads.Display_Reward_Video();  // a scene that offers both: the store's video first
    game.Frames(1);
    game.CloseVideo();
    // The closed video is spent, so the request sent on its close must be filled before the next
    // can start.
    game.VideoReady();
    ads.Display_Reward_Video_Continue();
    game.RealSeconds(kWholeVideo);
    game.CloseVideo();
    // 70 here would mean the store's grant, left over from the closed video, was paid along with
    // the continue.
    EXPECT_EQ(game.State().gold, 20);
    EXPECT_TRUE(game.State().gamePaused);
    EXPECT_FALSE(ads.rewardAd);
}

TEST(AdvertFlow, RequestsAreNonPersonalisedUntilConsentAndALoadedVideoKeepsItsRequest) {
    AdvertGame game;
    // Reads the history anew on each call and returns a copy, so it speaks of the newest request
    // at that moment.
    const auto lastRequest = [&game] { return game.Network().RequestHistory().back(); };
    EXPECT_EQ(lastRequest().at("npa"), "1");
    game.VideoReady();

    game.State().consentPanel->SetActive(true);
    game.State().consentPanel->Get<game::ConsentScript>()->GiveConsent(1);
    EXPECT_EQ(game.Network().CurrentStatus().loadedExtras.at("npa"), "1") << "asked for before the consent";

    // The video loaded before the consent has to be used up first; its close sends the request
    // whose extras are checked.
    game.Ads().Display_Reward_Video();
    game.Frames(1);
    game.CloseVideo();
    EXPECT_TRUE(lastRequest().empty()) << "the request after the consent carries no extra";
}

// After an advert's continue the run is no longer epic: a new best is a plain one,
// and neither the epic score nor the leaderboard hears of it.
TEST(AdvertFlow, ARunContinuedByAnAdvertIsNoLongerEpic) {
    AdvertGame game;
    game.DeadWithChoice();
    game.Ads().Display_Reward_Video_Continue();
    game.RealSeconds(kWholeVideo);
    game.CloseVideo();
    game.Screens().closePauseMenu();
    game.RealSeconds(2.5);
    ASSERT_EQ(game.world.timeScale(), 1.0);
    ASSERT_TRUE(game.State().playerAlive);

    game.State().score = 7;  // as if seven enemies had fallen since
    // Marks the end of the journal so far, so that just the calls made from here on are examined.
    const std::size_t reportsBefore = game.services.mobile().journal().size();
    ASSERT_TRUE(game.DieInTheRun());
    game.WaitForDeathPanelButtons();
    // The bests are read once the continue has been turned down, when this run can no longer go
    // on.
    game.Screens().DoNotContinue();
    EXPECT_EQ(game.Store().Read("highscore"), 7);
    EXPECT_EQ(game.Store().Find("epichighscore"), std::nullopt);
    EXPECT_TRUE(game.Screens().newBestDisplay->activeSelf());
    EXPECT_FALSE(game.Screens().newEpicRunText->activeSelf());
    for (std::size_t call = reportsBefore; call < game.services.mobile().journal().size(); ++call) {
        // A search with rfind from position 0 can match at the very start alone, so this tells
        // whether an entry begins with the word report and a space.
        EXPECT_EQ(game.services.mobile().journal()[call].rfind("report ", 0), std::string::npos);
    }
}

// The continue without charge and without an advert: the countdown, one point of
// health, gold and the free continue untouched, and no longer an epic run.
TEST(AdvertFlow, WatchAdToContinueBringsThePlayerBackThroughTheCountdown) {
    AdvertGame game;
    game.DeadWithChoice();
    game.Screens().WatchAdToContinue();
    EXPECT_EQ(game.Screens().countdownText->text, "3");
    EXPECT_FALSE(game.State().epic_run);
    EXPECT_EQ(game.Controller().health, 1);
    EXPECT_EQ(game.Controller().continues, 1);
    // Two seconds and a little: the countdown that began at 3 is over by then and time runs at
    // full speed.
    game.RealSeconds(2.1);
    EXPECT_EQ(game.world.timeScale(), 1.0);
    EXPECT_EQ(game.State().gold, 20);
    EXPECT_FALSE(game.Screens().respawning);
}

}  // namespace
