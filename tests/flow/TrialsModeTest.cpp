// A trial of three runs on the real trials scene: each death records its run, the
// progress line and the score lines show the trial so far, and the summary gives
// the three scores and their rounded average.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "flow/Scene.h"
#include "flow/TrialsMode.h"
#include "platform/engine/Ui.h"
#include "support/FlowFixture.h"

namespace {

using flow::Game;
using game::SceneManagement;

// The component is looked up through the current screens on each call. The tests ask for it again
// after each tap on NextRunButton, because the next run plays in a newly loaded scene.
game::TrialsMode& Trial(Game& game) { return *game.Screens().trialsMode->Get<game::TrialsMode>(); }

// Taps a button of the current scene as a finger would; false if it cannot be tapped.
bool Tap(Game& game, engine::GameObject* object) {
    // The checks run from left to right, so a missing or hidden object gives false before its
    // button is dereferenced.
    return object != nullptr && object->activeInHierarchy() && game.world.Press(*object->Get<engine::Button>());
}

// Waits for a freshly loaded run scene's player to stand ready.
bool RunStarted(Game& game) {
    // The scene index alone cannot tell a new run from the one just finished, since both play in
    // the trials scene; the living player and the health of 2 complete the test. Find comes before
    // Controller(), so the health is read only once the player object exists.
    return game.RunUntil([&game] {
        return game.world.activeSceneIndex() == game::BuildIndex(game::Scene::Trials) && game.State().playerAlive &&
               game.world.Find("PlayerController") != nullptr && game.Controller().health == 2;
    });
}

// The menu's trials button, as from the main menu.
bool EnterTrials(Game& game) {
    // Waiting here lets a caller's assertion fail at once if the run never starts.
    game.Screens().PlayTrialsMode();
    return RunStarted(game);
}

// Lets the run end with this score: the death, the panel and its buttons.
bool EndRunWith(Game& game, int score) {
    // The score must be in place before the death, because the death is what records it for the
    // trial.
    game.State().score = score;
    if (!game.DieInTheRun()) return false;
    game.WaitForDeathPanelButtons();
    return game.Screens().deathPanelButtons->activeInHierarchy();
}

// Plays a whole trial with these scores and opens its summary.
void PlayTrial(Game& game, const std::array<int, 3>& scores) {
    // ASSERT_TRUE needs a function returning void, and a failure leaves only this helper: the
    // calling test still goes on to its own expectations.
    ASSERT_TRUE(EnterTrials(game));
    for (std::size_t run = 0; run < scores.size(); ++run) {
        ASSERT_TRUE(EndRunWith(game, scores[run])) << "run " << run + 1;
        // Three scores mean two taps on NextRunButton; after the last run only the summary is left
        // to open.
        if (run + 1 < scores.size()) {
            ASSERT_TRUE(Tap(game, Trial(game).NextRunButton));
            ASSERT_TRUE(RunStarted(game));
        }
    }
    ASSERT_TRUE(Tap(game, Trial(game).TrialCompleteButton));
    game.Frames(1);
}

// The first two rows pin the rounding from both sides. 10 + 11 + 11 = 32, a mean of 10.67, must
// give 11, which cutting off the fraction would miss; 10 + 10 + 11 = 31, a mean of 10.33, must
// give 10, which rounding up would miss.
TEST(TrialsMode, TheSummaryListsTheThreeScoresAndTheirAverageToTheNearestWholeNumber) {
    struct Case {
        const char* name;
        std::array<int, 3> scores;
        const char* allScores;
        const char* average;
    };
    const Case cases[] = {
        {"10, 11, 11: the mean 10.67 rounds up", {10, 11, 11}, "Run 1: 10\nRun 2: 11\nRun 3: 11", "Average Score: 11"},
        {"10, 10, 11: the mean 10.33 rounds down",
         {10, 10, 11},
         "Run 1: 10\nRun 2: 10\nRun 3: 11",
         "Average Score: 10"},
        {"three runs of nothing", {0, 0, 0}, "Run 1: 0\nRun 2: 0\nRun 3: 0", "Average Score: 0"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A new game for each row keeps the scores of one trial out of the next.
        Game game;
        PlayTrial(game, testCase.scores);
        const SceneManagement& screens = game.Screens();
        EXPECT_EQ(screens.AllScoresText->text, testCase.allScores);
        EXPECT_EQ(screens.AverageScoreText->text, testCase.average);
        // The summary appears with the pause menu and the end buttons active, and the death panel
        // of the third run must be gone by then.
        EXPECT_TRUE(screens.endPanelButtons->activeInHierarchy());
        EXPECT_TRUE(screens.pauseMenu->activeInHierarchy());
        EXPECT_FALSE(screens.deathPanel->activeInHierarchy());
        EXPECT_TRUE(game.Controller().gameEnded);
    }
}

// The scores 4, 7 and 2 all differ, so a score shown on the wrong line cannot pass unnoticed.
TEST(TrialsMode, EachRunsEndShowsOnlyTheTrialSoFar) {
    Game game;
    ASSERT_TRUE(EnterTrials(game));

    ASSERT_TRUE(EndRunWith(game, 4));
    game::TrialsMode& first = Trial(game);
    EXPECT_EQ(first.UpdateText->text, "Run 1 Of 3 Completed");
    EXPECT_EQ(first.firstRunDisplay->text, "4");
    EXPECT_EQ(first.secondRunDisplay->text, "-") << "run 2's line keeps the scene's text";
    EXPECT_EQ(first.thirdRunDisplay->text, "-");
    // Just one way forward is offered after a death: NextRunButton after runs 1 and 2,
    // TrialCompleteButton after run 3.
    EXPECT_TRUE(first.NextRunButton->activeInHierarchy());
    EXPECT_FALSE(first.TrialCompleteButton->activeInHierarchy());
    // The count stands for finished runs: 1 after the first death, 3 after the last.
    EXPECT_EQ(game.State().active_Trials_Run, 1);

    ASSERT_TRUE(Tap(game, first.NextRunButton));
    ASSERT_TRUE(RunStarted(game));
    ASSERT_TRUE(EndRunWith(game, 7));
    game::TrialsMode& second = Trial(game);
    EXPECT_EQ(second.UpdateText->text, "Run 2 Of 3 Completed");
    EXPECT_EQ(second.firstRunDisplay->text, "4");
    EXPECT_EQ(second.secondRunDisplay->text, "7");
    EXPECT_EQ(second.thirdRunDisplay->text, "-");
    EXPECT_FALSE(second.TrialCompleteButton->activeInHierarchy());

    ASSERT_TRUE(Tap(game, second.NextRunButton));
    ASSERT_TRUE(RunStarted(game));
    ASSERT_TRUE(EndRunWith(game, 2));
    game::TrialsMode& third = Trial(game);
    EXPECT_EQ(third.UpdateText->text, "Trial Complete");
    EXPECT_EQ(third.firstRunDisplay->text, "4");
    EXPECT_EQ(third.secondRunDisplay->text, "7");
    EXPECT_EQ(third.thirdRunDisplay->text, "2");
    EXPECT_FALSE(third.NextRunButton->activeInHierarchy());
    EXPECT_TRUE(third.TrialCompleteButton->activeInHierarchy());
    EXPECT_EQ(game.State().active_Trials_Run, 3);
}

// The stored count starts at 6 and must still be 6 after each of the three deaths; the tap that
// opens the summary makes it 7, in the state and in the store alike.
TEST(TrialsMode, OnlyTheSummaryCountsAGamePlayed) {
    Game game({{"gamesplayed", 6}});
    ASSERT_TRUE(EnterTrials(game));
    for (int run = 1; run <= 3; ++run) {
        ASSERT_TRUE(EndRunWith(game, run));
        EXPECT_EQ(game.Store().Read("gamesplayed"), 6) << "the death of run " << run;
        if (run < 3) {
            ASSERT_TRUE(Tap(game, Trial(game).NextRunButton));
            ASSERT_TRUE(RunStarted(game));
        }
    }
    ASSERT_TRUE(Tap(game, Trial(game).TrialCompleteButton));
    EXPECT_EQ(game.State().gamesPlayed, 7);
    EXPECT_EQ(game.Store().Read("gamesplayed"), 7);
}

TEST(TrialsMode, ATrialBeginsAfreshFromTheMenuAndAfterItsSummary) {
    Game game;
    ASSERT_TRUE(EnterTrials(game));
    ASSERT_TRUE(EndRunWith(game, 5));
    ASSERT_EQ(game.State().active_Trials_Run, 1);

    // Left halfway: the trials button starts again from run 1.
    game.Load(game::BuildIndex(game::Scene::MainMenu));
    // The abandoned trial left a count of 1 and a first score of 5; both must be back at 0 before
    // the new run is played.
    ASSERT_TRUE(EnterTrials(game));
    EXPECT_EQ(game.State().active_Trials_Run, 0);
    EXPECT_EQ(game.State().firstScore, 0);

    game.Load(game::BuildIndex(game::Scene::MainMenu));
    PlayTrial(game, {3, 3, 3});
    ASSERT_EQ(game.State().active_Trials_Run, 3);
    // This restart uses the summary's own button instead of the main menu, so it checks separately
    // that the count goes from 3 back to 0.
    ASSERT_TRUE(Tap(game, game.world.Find("EndPanelButtons")->FindDescendant("PlayTrialsMode")));
    ASSERT_TRUE(RunStarted(game));
    EXPECT_EQ(game.State().active_Trials_Run, 0);
    // The text counts from 1 while the state counts finished runs from 0, hence run 1 at a count
    // of 0.
    EXPECT_EQ(game.world.Find("InGame_UI")->FindDescendant("TrialRunText")->Get<engine::Text>()->text,
              "TRIAL RUN 1 OF 3");
}

TEST(TrialsMode, TheTrialsSceneClearsAPauseLeftOverFromAnotherRun) {
    Game game;
    game.Load(game::BuildIndex(game::Scene::Game));
    game.Screens().PauseMenu();
    ASSERT_TRUE(game.State().gamePaused);
    game.Screens().BackToMainMenu();
    game.Frames(1);
    // Whatever the way through the main menu leaves behind, the trials run must begin unpaused
    // with a player who can act.
    ASSERT_TRUE(EnterTrials(game));
    EXPECT_FALSE(game.State().gamePaused);
    EXPECT_TRUE(game.Controller().CanAct());
}

TEST(TrialsMode, TheTrialsDeathPanelOffersNoContinue) {
    // With 500 gold in hand, a missing continue button cannot be put down to an empty purse; the
    // gold must also be untouched by the death.
    Game game({{"gold", 500}});
    ASSERT_TRUE(EnterTrials(game));
    ASSERT_TRUE(EndRunWith(game, 1));
    EXPECT_EQ(game.world.Find("PayGoldToContinue"), nullptr);
    EXPECT_EQ(game.State().gold, 500);
}

}  // namespace
