// A whole trial on the real game through its console: from the menu's trials button,
// three seeded runs in which the player kills a given number of skeletons and then
// lets the field take its health, each run's end showing the trial so far, and the
// summary with the three scores and their average.

#include <gtest/gtest.h>

#include <string>

#include "RunGame.h"

namespace {

using e2e::LineWith;
using e2e::RunGame;
using e2e::Transcript;

// Kills the next skeleton as it comes within reach.
constexpr const char* kKillASkeleton =
    "until tagged Enemy x < -0.2 timeout 20\n"
    "key X\n"
    "frames 12\n";

// Stands still until the field takes the player's health and the panel's buttons show.
constexpr const char* kDieAndWait =
    "until state playerAlive == false timeout 60\n"
    "until button BackToMainMenu tappable timeout 3\n";

std::string ARunKilling(int kills) {
    std::string script = "until button AttackButton tappable timeout 5\n";
    for (int kill = 0; kill < kills; ++kill) script += kKillASkeleton;
    return script + kDieAndWait;
}

TEST(Trials, ThreeSeededRunsFromTheMenuEndInTheSummary) {
    e2e::TempDataDir data;
    const std::string script = std::string("until button PlayTrialsMode tappable timeout 5\n") +
                               "tap PlayTrialsMode\n" + ARunKilling(1) +
                               "expect text UpdateText == \"Run 1 Of 3 Completed\"\n"
                               "expect text RunScore1 == \"1\"\n"
                               "expect text RunScore2 == \"-\"\n"
                               "expect button TrialCompleteButton gone\n"
                               "tap NextRunButton\n" +
                               ARunKilling(2) +
                               "expect text UpdateText == \"Run 2 Of 3 Completed\"\n"
                               "expect text RunScore2 == \"2\"\n"
                               "tap NextRunButton\n" +
                               ARunKilling(0) +
                               "expect text UpdateText == \"Trial Complete\"\n"
                               "expect text RunScore3 == \"0\"\n"
                               "expect button NextRunButton gone\n"
                               "tap TrialCompleteButton\n"
                               "frames 1\n"
                               "expect text AllScoresText contains \"Run 1: 1\"\n"
                               "expect text AllScoresText contains \"Run 2: 2\"\n"
                               "expect text AllScoresText contains \"Run 3: 0\"\n"
                               "expect text AverageScoreText == \"Average Score: 1\"\n"
                               "expect state gamesPlayed == 1\n"
                               "stored gamesplayed\n"
                               "ui\n";
    const auto run = RunGame({"--headless", "--seed", "31", "--data-dir", data.path().string(), "--set",
                              "consentAsked=1", "--set", "tutorialComplete=1"},
                             script);
    ASSERT_EQ(run.exitCode, 0) << Transcript(run);
    EXPECT_NE(LineWith(run, R"({"key":"gamesplayed","value":1,"saved":true})"), "") << Transcript(run);
    const std::string summary = LineWith(run, "\"scene\":4,\"buttons\"");
    EXPECT_NE(summary.find("\"PlayTrialsMode\""), std::string::npos) << summary;
    EXPECT_EQ(summary.find("\"NextRunButton\""), std::string::npos) << summary;
    EXPECT_NE(summary.find(R"("text":"Run 1: 1\nRun 2: 2\nRun 3: 0")"), std::string::npos) << summary;
}

}  // namespace
