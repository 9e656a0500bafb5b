// The run's screens on the real game scene: the head start, the continue button's
// two looks, pause during a continue, Escape, leaving the game during a run, the end
// of a run and the rating prompt; and the menu's settings.

#include <gtest/gtest.h>

#include "content/DeveloperTools.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "flow/Scene.h"
#include "platform/MobileServices.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Ui.h"
#include "spawning/Spawner.h"
#include "support/FlowFixture.h"

namespace {

using flow::Game;
using game::SceneManagement;

// Both the scene reference and the component are dereferenced unchecked, so the game scene has to
// be loaded before this is called.
game::Spawner& SpawnerOf(Game& game) { return *game.Screens().spawner->Get<game::Spawner>(); }

// A stored high score of 30 is enough to bring up the offer, so gold alone decides the cases. With
// 250 gold the purchase leaves 150, a score of 30, a spawner clock 30 further on and a spawn
// period of 1.25. With 99 nothing may change.
TEST(HeadStart, BuysThirtyPointsAndAFasterPaceForExactlyOneHundredGold) {
    struct Case {
        const char* name;
        int gold;
        bool taken;
    };
    const Case cases[] = {{"99 gold is not enough", 99, false}, {"exactly 100", 100, true}, {"250", 250, true}};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Game game({{"highscore", 30}, {"gold", testCase.gold}});
        game.Load(game::BuildIndex(game::Scene::Game));
        // Half a second at 60 frames a second: the offer is up by then and well short of its 2.5
        // second end.
        game.Frames(30);
        ASSERT_TRUE(game.Screens().HeadStartPanel_UI->activeInHierarchy());
        game::Spawner& spawner = SpawnerOf(game);
        // These are read right before the call, and no frame runs until they are compared. Any
        // difference is thus the purchase's doing and not the passing of time.
        const int clockBefore = spawner.time;
        const float periodBefore = spawner.spawnTime;
        const float speedBefore = game.State().baseMovementSpeed;

        game.Screens().HeadStart();

        const int price = testCase.taken ? 100 : 0;
        EXPECT_EQ(game.State().gold, testCase.gold - price);
        // The stored gold is checked with no frame in between, so the purchase has to write it
        // during the call itself.
        EXPECT_EQ(game.Store().Read("gold"), testCase.taken ? testCase.gold - 100 : testCase.gold);
        EXPECT_EQ(game.State().score, testCase.taken ? 30 : 0);
        EXPECT_EQ(spawner.time, clockBefore + (testCase.taken ? 30 : 0));
        EXPECT_FLOAT_EQ(spawner.spawnTime, testCase.taken ? 1.25f : periodBefore);
        // The expected pace is worked out from the speed modifier as it stands after the call,
        // five times its value, not from the earlier speed.
        EXPECT_FLOAT_EQ(game.State().baseMovementSpeed,
                        testCase.taken ? game.State().speedModifier * 5.0f : speedBefore);
        EXPECT_EQ(game.Screens().HeadStartPanel_UI->activeSelf(), !testCase.taken);
        // State and store change within the call. The score text is read a frame later, to see the
        // new score reach the display.
        game.Frames(1);
        EXPECT_EQ(game.Screens().scoreDisplay->text, testCase.taken ? "30" : "0");
    }
}

// This follows the offer frame by frame at 60 frames a second: the panel closes after 150 frames
// and the croc goes 39 frames later. The counts build on each other, so an extra frame anywhere
// shifts every later check.
TEST(HeadStart, OfferRunsOnGameTimeAndKeepsThePauseButtonAsleep) {
    struct Case {
        const char* name;
        int highScore;
        bool offered;
    };
    // The two scores sit on either side of the threshold: 29 brings no offer, 30 does.
    for (const Case& testCase : {Case{"high score 29", 29, false}, Case{"high score 30", 30, true}}) {
        SCOPED_TRACE(testCase.name);
        Game game({{"highscore", testCase.highScore}});
        game.Load(game::BuildIndex(game::Scene::Game));  // the offer began at the end of this frame
        SceneManagement& screens = game.Screens();
        engine::Button& pause = *screens.pauseButton;
        // Without an offer there is no timeline to follow: panel and croc stay off and the pause
        // button works from the start.
        if (!testCase.offered) {
            EXPECT_FALSE(screens.HeadStartPanel_UI->activeSelf());
            EXPECT_FALSE(screens.croc->activeSelf());
            EXPECT_TRUE(pause.enabled());
            continue;
        }
        game.Frames(1);
        EXPECT_TRUE(screens.HeadStartPanel_UI->activeSelf());
        EXPECT_TRUE(screens.croc->Get<engine::Animator>()->GetBool("CrocIsUp"));
        EXPECT_FALSE(pause.enabled());
        // A queued key takes effect in the next frame, so each press in this test is followed by a
        // frame before its result is read.
        game.world.input().QueueKeyDown(engine::Key::Escape);
        game.Frames(1);
        EXPECT_FALSE(game.State().gamePaused) << "Escape paused during the offer";

        game.Frames(147);  // 149 frames of game time: just short of 2.5 s
        EXPECT_TRUE(screens.HeadStartPanel_UI->activeSelf());
        // Frame 150: 1 + 1 + 147 + 1, and 150 / 60 is 2.5 seconds. Checking on both sides of it
        // pins the closing to this one frame.
        game.Frames(1);
        EXPECT_FALSE(screens.HeadStartPanel_UI->activeSelf());
        EXPECT_TRUE(pause.enabled());
        EXPECT_FALSE(screens.croc->Get<engine::Animator>()->GetBool("CrocIsUp"));
        EXPECT_TRUE(screens.croc->activeSelf()) << "the croc leaves 0.65 s after the panel";
        // 39 frames at 60 a second are 0.65 seconds.
        game.Frames(39);
        EXPECT_FALSE(screens.croc->activeSelf());

        // Three presses of the same key follow: the first pauses, the second resumes and starts
        // the countdown, the third pauses during that countdown.
        game.world.input().QueueKeyDown(engine::Key::Escape);
        game.Frames(1);
        EXPECT_TRUE(game.State().gamePaused) << "Escape is the pause button's key";
        EXPECT_EQ(game.world.timeScale(), 0.0);
        game.world.input().QueueKeyDown(engine::Key::Escape);
        game.Frames(1);
        EXPECT_FALSE(screens.pauseMenu->activeSelf()) << "Escape is RESUME's key on the pause overlay";
        game.world.input().QueueKeyDown(engine::Key::Escape);
        game.Frames(1);
        EXPECT_TRUE(screens.pauseMenu->activeSelf()) << "Escape pauses the count down to the game again";
        // Two seconds cover the whole countdown. If the third press had only shown the overlay and
        // left the countdown going, the time scale would be back at 1 by now.
        game.RealSeconds(2.0);
        EXPECT_EQ(game.world.timeScale(), 0.0) << "the count down that was paused does not set the game running";
    }
}

// Two deaths in one run. The first continue costs nothing and keeps the run epic; the second takes
// 100 of the 150 gold, leaving 50, and ends the epic run.
TEST(Continue, TheFreeContinueLooksFreeAndLaterOnesLookPaid) {
    Game game({{"gold", 150}});
    game.Load(game::BuildIndex(game::Scene::Game));
    SceneManagement& screens = game.Screens();
    const engine::Button& pay = *screens.payButton->Get<engine::Button>();
    // The paid look is noted before the first death, because the free continue replaces both the
    // button's recipe and the text colour. The second death is then held against these values.
    const engine::ShapeRecipe* paidLook = pay.recipe;
    const engine::Color paidColour = screens.deathPanelButton_GoldText->color;
    // If the paid and free looks were the same to begin with, the later comparisons would pass
    // without showing any change, so the test stops here in that case.
    ASSERT_NE(paidLook, screens.goldButton2);
    ASSERT_NE(paidColour, engine::Color::White());

    ASSERT_TRUE(game.DieInTheRun());
    game.WaitForDeathPanelButtons();
    EXPECT_EQ(pay.recipe, screens.goldButton2);
    EXPECT_EQ(screens.deathPanelButton_GoldText->text, "Free");
    EXPECT_EQ(screens.deathPanelButton_GoldText->color, engine::Color::White());
    screens.PayGoldToContinue();
    EXPECT_EQ(game.State().gold, 150);
    EXPECT_TRUE(game.State().epic_run);
    // The free continue is used up, and the player returns with health 1, where a fresh run starts
    // with 2.
    EXPECT_EQ(game.Controller().continues, 0);
    EXPECT_EQ(game.Controller().health, 1);

    // The continue's countdown has to run out first, so that the second death happens in a run
    // that is in play again.
    game.RealSeconds(2.0);
    ASSERT_TRUE(game.DieInTheRun());
    game.WaitForDeathPanelButtons();
    EXPECT_EQ(screens.deathPanelButton_GoldText->text, "100");
    EXPECT_EQ(pay.recipe, paidLook);
    EXPECT_EQ(screens.deathPanelButton_GoldText->color, paidColour);
    screens.PayGoldToContinue();
    EXPECT_EQ(game.State().gold, 50);
    EXPECT_FALSE(game.State().epic_run);
}

TEST(Continue, APauseDuringTheContinuesCountdownEndsItAndResumingCountsDownAgain) {
    Game game;
    game.Load(game::BuildIndex(game::Scene::Game));
    ASSERT_TRUE(game.DieInTheRun());
    game.WaitForDeathPanelButtons();
    SceneManagement& screens = game.Screens();
    screens.PayGoldToContinue();
    // Halfway through the two second countdown, when it shows \"1\".
    game.RealSeconds(1.0);
    ASSERT_EQ(screens.countdownText->text, "1");

    screens.PauseMenu();  // the pause button is shown again during the countdown

    EXPECT_TRUE(game.State().gamePaused);
    EXPECT_TRUE(screens.pauseMenu->activeSelf());
    EXPECT_FALSE(screens.respawning) << "the continue is over";
    EXPECT_EQ(screens.countdownText->text, "");
    // Together with the second before the pause this makes two, the continue's full countdown. Had
    // it kept running under the overlay, it would have set the time scale to 1 by now.
    game.RealSeconds(1.0);
    EXPECT_EQ(game.world.timeScale(), 0.0) << "the continue's \"Go\" does not come under the overlay";

    screens.closePauseMenu();
    // At 1.5 seconds the resume countdown shows GO and game time already runs, though the
    // countdown takes two seconds in all.
    game.RealSeconds(1.5);
    EXPECT_EQ(screens.countdownText->text, "GO");
    EXPECT_EQ(game.world.timeScale(), 1.0);
    EXPECT_FALSE(game.State().gamePaused);
    EXPECT_TRUE(game.State().playerAlive);
}

// PauseOnLeave returns true when nothing is left to do, whether it paused the run just now or
// found it paused already. False means the run cannot pause yet and the caller has to ask again.
TEST(Leaving, ARunInPlayOrCountingDownPausesAndResumesOnlyThroughResume) {
    Game game;
    game.Load(game::BuildIndex(game::Scene::Game));
    SceneManagement& screens = game.Screens();
    game.RealSeconds(1.0);  // past the run's first moments, when the pause button is away
    ASSERT_EQ(game.Controller().health, 2) << "the run is in play, its player unhurt";

    EXPECT_TRUE(screens.PauseOnLeave());
    EXPECT_TRUE(game.State().gamePaused);
    EXPECT_TRUE(screens.pauseMenu->activeSelf());
    EXPECT_EQ(game.world.timeScale(), 0.0);
    EXPECT_TRUE(screens.PauseOnLeave()) << "a paused run stays as it is";
    EXPECT_TRUE(screens.pauseMenu->activeSelf());

    // Left again during the countdown back into the run: the overlay again, and the
    // countdown does not finish on its own.
    screens.closePauseMenu();
    // One second in, the overlay is gone but GO has not come yet, so the run is still counting
    // down when it is left again.
    game.RealSeconds(1.0);
    // The overlay has to be closed at this point, or finding it open after the next call would
    // prove nothing.
    ASSERT_FALSE(screens.pauseMenu->activeSelf());
    EXPECT_TRUE(screens.PauseOnLeave());
    EXPECT_TRUE(screens.pauseMenu->activeSelf());
    EXPECT_EQ(screens.countdownText->text, "");
    // Three seconds outlast the two second countdown, so one that was still alive would show
    // itself here.
    game.RealSeconds(3.0);
    EXPECT_TRUE(game.State().gamePaused);
    EXPECT_EQ(game.world.timeScale(), 0.0) << "the stopped countdown set the game running";
    screens.closePauseMenu();
    game.RealSeconds(2.5);
    EXPECT_EQ(game.world.timeScale(), 1.0) << "RESUME and its countdown still lead back into the run";
}

// Each block has a game of its own, for one kind of answer: false while the offer is up, true with
// no pause on the death panel, true with a pause during a continue, and true in the menu, where no
// run is on.
TEST(Leaving, WhatCannotPauseYetIsAskedAgainADeathNeedsNoPauseAndAContinuePauses) {
    {
        SCOPED_TRACE("the head-start offer");
        Game game({{"highscore", 30}});
        game.Load(game::BuildIndex(game::Scene::Game));
        game.Frames(1);
        EXPECT_FALSE(game.Screens().PauseOnLeave());
        EXPECT_FALSE(game.State().gamePaused);
        // Longer than the offer's 2.5 seconds, so the second request comes when the run can pause.
        game.RealSeconds(3.0);
        EXPECT_TRUE(game.Screens().PauseOnLeave());
        EXPECT_TRUE(game.State().gamePaused);
    }
    {
        SCOPED_TRACE("a continue counting down");
        Game game;
        game.Load(game::BuildIndex(game::Scene::Game));
        ASSERT_TRUE(game.DieInTheRun());
        EXPECT_TRUE(game.Screens().PauseOnLeave()) << "the death panel waits with the run stopped";
        // A true answer does not always mean paused: after a death the run already stands still,
        // so the flag stays false.
        EXPECT_FALSE(game.State().gamePaused);
        game.WaitForDeathPanelButtons();
        game.Screens().PayGoldToContinue();
        game.RealSeconds(1.0);
        EXPECT_TRUE(game.Screens().PauseOnLeave()) << "the continue's countdown gives way to the pause";
        EXPECT_TRUE(game.State().gamePaused);
        EXPECT_TRUE(game.Screens().pauseMenu->activeSelf());
    }
    {
        SCOPED_TRACE("the main menu");
        Game game;
        EXPECT_TRUE(game.Screens().PauseOnLeave());
    }
}

// At most one notice shows. A new best on an epic run brings the epic notice in place of the plain
// one, and without a new best neither appears, even if the run was epic.
TEST(EndOfRun, NoticesFollowTheNewBestAndTheEpicRun) {
    struct Case {
        const char* name;
        bool newBest;
        bool epic;
        bool newBestShown;
        bool newEpicShown;
    };
    const Case cases[] = {
        {"no new best", false, true, false, false},
        {"a new best on an epic run", true, true, false, true},
        {"a new best after a bought continue", true, false, true, false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Game game;
        game.Load(game::BuildIndex(game::Scene::Game));
        ASSERT_TRUE(game.DieInTheRun());
        game.WaitForDeathPanelButtons();
        // The values are set after the death, because the death itself records a new best and
        // would overwrite them. DoNotContinue then works from exactly what the case states.
        game.State().newBestScore = testCase.newBest;
        game.State().epic_run = testCase.epic;
        game.State().score = 12;
        // With a new best the high score equals the score, 12. Otherwise it is 40, a number that
        // cannot be mistaken for the score on the panel.
        game.State().highScore = testCase.newBest ? 12 : 40;

        game.Screens().DoNotContinue();

        SceneManagement& screens = game.Screens();
        EXPECT_EQ(screens.newBestDisplay->activeInHierarchy(), testCase.newBestShown);
        EXPECT_EQ(screens.newEpicRunText->activeInHierarchy(), testCase.newEpicShown);
        EXPECT_EQ(screens.end_score_Display->text, "12");
        EXPECT_EQ(screens.highScoreDisplay->text, testCase.newBest ? "12" : "40");
        EXPECT_TRUE(game.Controller().gameEnded);
        EXPECT_EQ(screens.deathPanel->Get<engine::Animator>()->TriggerCount("EndGame"), 1u);
        EXPECT_TRUE(screens.endPanelButtons->activeInHierarchy());
        EXPECT_FALSE(screens.deathPanelButtons->activeSelf());
        // The run is over: the death panel does not come round again.
        game.RealSeconds(3.0);
        // Refusing to continue leaves respawning set, unlike a continue cut short by a pause,
        // which clears it.
        EXPECT_TRUE(screens.respawning);
        EXPECT_TRUE(screens.endPanelButtons->activeInHierarchy());
    }
}

// The state and the display differ on purpose here: the state holds the new best of 12 from the
// first death on, while the panel shows the old 5 until the run is given up.
TEST(EndOfRun, TheDeathPanelKeepsTheBestFromBeforeTheRunAndTheEndPanelRevealsTheNewOne) {
    Game game({{"highscore", 5}});
    game.Load(game::BuildIndex(game::Scene::Game));
    game.Frames(1);
    game.State().score = 12;
    ASSERT_TRUE(game.DieInTheRun());
    game.WaitForDeathPanelButtons();
    SceneManagement& screens = game.Screens();
    ASSERT_EQ(game.State().highScore, 12) << "the death itself records the new best";
    EXPECT_EQ(screens.highScoreDisplay->text, "5") << "while SCORE counts up to 12";

    // A continue, and a second death in the same run: still the best from before it.
    screens.PayGoldToContinue();
    game.RealSeconds(2.5);
    ASSERT_TRUE(game.DieInTheRun());
    game.WaitForDeathPanelButtons();
    EXPECT_EQ(screens.highScoreDisplay->text, "5");

    screens.DoNotContinue();
    game.Frames(2);
    // The run went on for a while after the continue, so the score may have passed 12. The text is
    // therefore compared with the state, and the state only has to be at least 12.
    EXPECT_EQ(screens.highScoreDisplay->text, std::to_string(game.State().highScore));
    EXPECT_GE(game.State().highScore, 12);
    EXPECT_TRUE(screens.newEpicRunText->activeInHierarchy()) << "only the free continue was used";
}

// The count goes up before it is judged: 4 earlier runs make this the fifth and bring the prompt,
// 3 make it the fourth and do not. After 9 the prompt still comes, unless requests are disabled.
TEST(EndOfRun, TheRatingPromptIsRequestedFromTheFifthEndedRun) {
    struct Case {
        int gamesPlayedBefore;
        bool requestsDisabled;
        bool requested;
    };
    for (const Case& testCase : {Case{0, false, false}, Case{3, false, false}, Case{4, false, true},
                                 Case{9, false, true}, Case{9, true, false}}) {
        SCOPED_TRACE(testCase.gamesPlayedBefore);
        SCOPED_TRACE(testCase.requestsDisabled ? "requests disabled" : "requests allowed");
        Game game({{"gamesplayed", testCase.gamesPlayedBefore}});
        game.services.mobile().SetRatingRequestsDisabled(testCase.requestsDisabled);
        game.Load(game::BuildIndex(game::Scene::Game));
        ASSERT_TRUE(game.DieInTheRun());
        game.WaitForDeathPanelButtons();
        // Starting the game and dying may add entries of their own. Only what is written after
        // this mark belongs to DoNotContinue.
        const std::size_t before = game.services.mobile().journal().size();

        game.Screens().DoNotContinue();

        EXPECT_EQ(game.State().gamesPlayed, testCase.gamesPlayedBefore + 1);
        EXPECT_EQ(game.Store().Read("gamesplayed"), testCase.gamesPlayedBefore + 1);
        const auto& journal = game.services.mobile().journal();
        std::vector<std::string> calls(journal.begin() + static_cast<std::ptrdiff_t>(before), journal.end());
        // The order counts as well as the content. Both questions are asked in every case, even
        // with requests disabled or too few runs, and only the prompt itself depends on the
        // answers.
        const std::vector<std::string> expected =
            testCase.requested
                ? std::vector<std::string>{"rating requests disabled?", "can request rating?", "request rating prompt"}
                : std::vector<std::string>{"rating requests disabled?", "can request rating?"};
        EXPECT_EQ(calls, expected);
    }
}

TEST(Settings, TheTutorialMarkersToggleStoresTheFlagAndSwitchingOnBringsMarkersBack) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        Game game;
        game::GameManager& state = game.State();
        // All counts start at 9, so a reset to 0 shows, and so does a count that was wrongly left
        // alone or wrongly cleared.
        state.basic_Killed = state.shield_Killed = state.projectile_1_Killed = 9;
        state.projectile_2_Killed = state.meat_Killed = state.shark_Killed = 9;
        SceneManagement& screens = game.Screens();
        // The toggle is set without notifying, so the direct call below is the only one that
        // handles the change.
        screens.tutMarkers->SetIsOnWithoutNotify(on);

        screens.TutorialToggle();

        EXPECT_EQ(state.tutorialMarkersenabled, on ? 1 : 0);
        EXPECT_EQ(game.Store().Read("TutorialMarkers_ON"), on ? 1 : 0);
        // Switching the markers on clears the counts; switching them off leaves each at 9.
        const int expectedCount = on ? 0 : 9;
        for (const int count : {state.basic_Killed, state.shield_Killed, state.projectile_1_Killed,
                                state.projectile_2_Killed, state.meat_Killed}) {
            EXPECT_EQ(count, expectedCount);
        }
        EXPECT_EQ(state.shark_Killed, 9) << "sharks keep their count";
    }
}

// Showing a stored value must not count as the player changing it. The stored 1 has to survive the
// menu's start, and so does the 0.
TEST(Settings, TheMenuShowsTheStoredMarkerSettingWithoutResettingAnything) {
    for (const int stored : {0, 1}) {
        SCOPED_TRACE(stored);
        Game game({{"TutorialMarkers_ON", stored}});
        EXPECT_EQ(game.Screens().tutMarkers->isOn(), stored == 1);
        EXPECT_EQ(game.Store().Read("TutorialMarkers_ON"), stored);
    }
}

// Every key starts at a value other than the expected one, so a write that did not happen is
// noticed. Gold goes 7 + 100 + 100 = 207, in the state and in the store.
TEST(Settings, ResetHighScoreAndGive100GoldWriteTheirKeys) {
    Game game({{"highscore", 55}, {"epichighscore", 44}, {"gold", 7}});
    SceneManagement& screens = game.Screens();
    screens.ResetHighScore();
    screens.Give100Gold();
    screens.Give100Gold();
    EXPECT_EQ(game.State().highScore, 0);
    EXPECT_EQ(game.State().epic_highScore, 0);
    EXPECT_EQ(game.Store().Read("highscore"), 0);
    EXPECT_EQ(game.Store().Read("epichighscore"), 0);
    EXPECT_EQ(game.State().gold, 207);
    EXPECT_EQ(game.Store().Read("gold"), 207);
    // Neither is on the menu's face; a player's options panel asks before the reset
    // and offers no free gold.
    EXPECT_EQ(game.world.Find("AskResetHighScore"), nullptr);
    // The reset question can be found only once the panel is open, which is why the same name is
    // looked up before and after.
    screens.OpenSettings();
    EXPECT_NE(game.world.Find("AskResetHighScore"), nullptr);
    EXPECT_EQ(game.world.Find("ResetHighScore"), nullptr) << "behind the question";
    EXPECT_EQ(game.world.Find("Give100Gold"), nullptr);
}

TEST(Settings, TheDeveloperToolsAreOnTheOptionsPanelOnlyWhenAskedFor) {
    content::SetDeveloperTools(true);
    Game game;
    // The switch is global, so it goes off again at once and does not reach later tests. The tool
    // still appears on the panel opened afterwards, so the choice is made while the game is being
    // built.
    content::SetDeveloperTools(false);
    game.Screens().OpenSettings();
    EXPECT_NE(game.world.Find("Give100Gold"), nullptr);
}

// Taps the control under the centre of the object named `name`, as a finger would:
// whatever is drawn topmost there takes the tap.
void TapOnScreenAt(Game& game, const char* name) {
    // The lookup is checked because the position is read from it. A failed ASSERT leaves this
    // helper only, and the calling test goes on.
    const engine::GameObject* object = game.world.Find(name);
    ASSERT_NE(object, nullptr) << name << " is not on screen";
    // The object's position is turned into window coordinates, and the tap goes to that point
    // instead of to the object. A panel lying over the control would take it, which a tap aimed at
    // the button directly would not reveal.
    game.world.input().QueueTapAt(engine::CanvasViewFor(game.world).ToWindow(object->Position()));
    game.Frames(1);
}

// The question is opened twice: first closed with KEEP, which must leave the stored 1 as it is,
// then answered with a refusal, which must store 0.
TEST(Settings, TheAdvertChoiceOpensOverTheOptionsPanelAndTakesItsAnswer) {
    Game game({{"personalAds", 1}});
    ASSERT_EQ(game.State().personalAds, 1);
    game.Screens().OpenSettings();
    game.Frames(1);

    TapOnScreenAt(game, "changeConsent");
    const engine::GameObject* refuse = game.world.Find("GiveConsent0");
    ASSERT_NE(refuse, nullptr) << "the advert choice did not open";
    EXPECT_NE(game.world.Find("ConsentQuestion"), nullptr);
    EXPECT_EQ(game.world.Find("ConsentLater"), nullptr) << "no word of OPTIONS when opened from them";
    const engine::GameObject* now = game.world.Find("ConsentNow");
    ASSERT_NE(now, nullptr) << "the answer that stands is not shown";
    EXPECT_EQ(now->Get<engine::Text>()->text, "Your choice now: Personalised");
    const engine::Vec2 point = engine::CanvasViewFor(game.world).ToWindow(refuse->Position());
    // Being found by name does not make the button reachable. This asks which control a tap at its
    // centre would hit, and that has to be the refuse button itself.
    EXPECT_EQ(engine::FindTapTarget(game.world, point), refuse->Get<engine::Button>())
        << "the advert choice is hidden under the options panel";
    // KEEP lies on the card, which has grown to hold it, and leaves the answer as it was.
    const engine::GameObject* keep = game.world.Find("KeepConsent");
    ASSERT_NE(keep, nullptr) << "no way back from the reopened question";
    const engine::GameObject& card = *keep->parent();
    // The bottom edge is the centre less half the height, scaled to world units. A card centred at
    // 0 with height 4 and scale 0.5 ends at 0 - 4 * 0.5 * 0.5 = -1.
    const float cardBottom =
        card.Position().y - card.Get<engine::Image>()->size.y * 0.5f * card.WorldMatrix().AxisScale().y;
    // The same sum for the button, with the card's scale, so the two edges can be compared
    // directly.
    const float keepBottom =
        keep->Position().y - keep->Get<engine::Button>()->size.y * 0.5f * card.WorldMatrix().AxisScale().y;
    EXPECT_GT(keepBottom, cardBottom) << "KEEP hangs off the card";
    TapOnScreenAt(game, "KeepConsent");
    EXPECT_EQ(game.world.Find("GiveConsent0"), nullptr) << "KEEP closes the question";
    EXPECT_EQ(game.State().personalAds, 1);
    EXPECT_EQ(game.Store().Read("personalAds"), 1);

    // KEEP closed the question, so it has to be opened again before it can be answered.
    TapOnScreenAt(game, "changeConsent");
    TapOnScreenAt(game, "GiveConsent0");
    EXPECT_EQ(game.State().personalAds, 0);
    EXPECT_EQ(game.Store().Read("personalAds"), 0);
    // The answer is stored together with a mark that the question has been asked.
    EXPECT_EQ(game.Store().Read("consentAsked"), 1);
    EXPECT_EQ(game.world.Find("GiveConsent0"), nullptr) << "the answered panel closes";
    EXPECT_TRUE(game.Screens().settingsPanel->activeSelf()) << "back on the options panel";
}

// The toggle and its look run opposite ways: isOn means muted, while the switch is lit when sound
// plays. Both the menu's switch and the pause overlay's are held to this.
TEST(Settings, EachMuteSwitchIsLitWhileTheSoundPlays) {
    Game game({{"tutorialComplete", 1}});
    for (const char* where : {"menu", "pause overlay"}) {
        SCOPED_TRACE(where);
        // Comparing through string_view compares the characters; two plain char pointers would be
        // compared by address.
        if (std::string_view(where) == "pause overlay") {
            game.Load(game::BuildIndex(game::Scene::Game));
            game.Frames(2);
            game.Screens().PauseMenu();
        }
        // Fetched inside the loop because loading the game scene brings another toggle, the one on
        // the pause overlay.
        engine::Toggle& mute = *game.Screens().soundToggle;
        ASSERT_FALSE(mute.isOn()) << "on means muted";
        EXPECT_TRUE(mute.ShownLit()) << "sound on";
        mute.SetIsOn(true);
        EXPECT_EQ(game.world.audio().MasterVolume(), 0.0f);
        EXPECT_FALSE(mute.ShownLit()) << "muted";
        mute.SetIsOn(false);
        EXPECT_TRUE(mute.ShownLit());
    }
}

// The fraction is progress / 0.9 held between 0 and 1: 0.45 gives 0.5, 0.9 already fills the bar,
// 1.0 stays at 1 and -0.1 becomes 0.
TEST(Loading, TheBarShowsProgressOverNinetyPercentClamped) {
    struct Case {
        float progress;
        float fraction;
    };
    for (const Case& testCase :
         {Case{-0.1f, 0.0f}, Case{0.0f, 0.0f}, Case{0.45f, 0.5f}, Case{0.9f, 1.0f}, Case{1.0f, 1.0f}}) {
        SCOPED_TRACE(testCase.progress);
        EXPECT_FLOAT_EQ(SceneManagement::LoadingFraction(testCase.progress), testCase.fraction);
    }
}

TEST(Loading, PlayShowsTheLoadingScreenWithItsBarUntilTheGameSceneReplacesTheMenu) {
    Game game({{"tutorialComplete", 1}});
    // This reference belongs to the menu scene, so it may be used only while that scene is active.
    SceneManagement& menu = game.Screens();
    game.world.input().QueueTapOn(*game.world.Find("SelectScreen")->Get<engine::Button>());
    std::vector<float> bar;
    // The limit of 20 frames ends the loop even if the load never finishes; the scene check after
    // it then fails.
    for (int frame = 0; frame < 20 && game.world.activeSceneIndex() == game::BuildIndex(game::Scene::MainMenu);
         ++frame) {
        game.Frames(1);
        // The frame just run may have replaced the menu. Leaving here keeps the lines below from
        // reading the old scene's objects.
        if (game.world.activeSceneIndex() != game::BuildIndex(game::Scene::MainMenu)) break;
        EXPECT_TRUE(menu.loadingScreen->activeSelf());
        bar.push_back(menu.loadingBar->value);
    }
    EXPECT_EQ(game.world.activeSceneIndex(), game::BuildIndex(game::Scene::Game));
    // With fewer than three samples the check for a rising bar would say next to nothing, and
    // front and back need at least one.
    ASSERT_GE(bar.size(), 3u);
    EXPECT_FLOAT_EQ(bar.front(), 0.0f);
    // Each frame has to move the bar forward; standing still fails as much as going back.
    for (std::size_t index = 1; index < bar.size(); ++index) EXPECT_GT(bar[index], bar[index - 1]) << index;
    EXPECT_LE(bar.back(), 1.0f);
}

// A bare object with nothing wired shows that missing references are reported by name, and the
// real scenes show that none are missing there. The list depends on the scene asked about, not on
// the one that is loaded.
TEST(Wiring, NamesEveryMissingReferenceOfTheScene) {
    Game game;
    engine::World bare;
    auto& screens = bare.CreateObject("SceneManager").Add<SceneManagement>();
    const auto menu = screens.MissingReferences(game::Scene::MainMenu);
    const auto run = screens.MissingReferences(game::Scene::Game);
    EXPECT_NE(std::find(menu.begin(), menu.end(), std::string_view("tutMarkers")), menu.end());
    EXPECT_NE(std::find(run.begin(), run.end(), std::string_view("countdownText")), run.end());
    // The tutorial scene requires none of these references, so even the bare object passes for it.
    EXPECT_TRUE(screens.MissingReferences(game::Scene::Tutorial).empty());
    // The content wires everything its scenes need.
    EXPECT_TRUE(game.Screens().MissingReferences(game::Scene::MainMenu).empty());
    // The menu was checked above while it was active. The game scene has its own screens, so it is
    // loaded and they are fetched afresh.
    game.Load(game::BuildIndex(game::Scene::Game));
    EXPECT_TRUE(game.Screens().MissingReferences(game::Scene::Game).empty());
}

}  // namespace
