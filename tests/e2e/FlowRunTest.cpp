// A run's screens driven on the real game through its console: the head start,
// pause and its countdown, deaths, continues and the end of a run. Each script runs
// from a fresh data directory with a fixed seed; nobody fights, so the skeletons
// take the player's two points of health by themselves.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RunGame.h"

namespace {

using e2e::LineWith;
using e2e::RunGame;
using e2e::Transcript;

// Straight into a run, as the menu's play button would open it.
std::vector<std::string> InARun(const e2e::TempDataDir& data, std::vector<std::string> stored = {}) {
    // Seed 23 is fixed so that the exact frame counts in the scripts hold from one run to the
    // next. `--scene 1` goes past the menu, so no script has to tap its way into the run.
    std::vector<std::string> arguments{"--headless", "--seed", "23",    "--data-dir",    data.path().string(),
                                       "--scene",    "1",      "--set", "consentAsked=1"};
    // The list is taken by value, so its strings can be moved out here. Each setting needs a
    // `--set` of its own: {"highscore=30", "gold=100"} adds four arguments to the nine above.
    for (std::string& setting : stored) {
        arguments.push_back("--set");
        arguments.push_back(std::move(setting));
    }
    return arguments;
}

// The player dies and the death panel's buttons come up.
constexpr const char* kDie =
    "until state playerAlive == false timeout 60\n"
    "until button PayGoldToContinue tappable timeout 3\n";

// The search goes on one character after the start of the last match, not after its end, so
// overlapping matches count too: "aa" is found twice in "aaa". No match gives 0.
int Count(const std::string& text, const std::string& fragment) {
    int count = 0;
    for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++count;
    return count;
}

// The rows stand on both sides of the two limits: 29 and 30 for the high score, 99 and 100 for the
// gold. A refused tap has to leave gold, score and the spawner's clock as they were, with the
// offer still up. An accepted one changes them together within one frame.
TEST(FlowRun, TheHeadStartIsOfferedFromAHighScoreOf30AndCostsExactly100Gold) {
    // `stored` is set before the launch. `storedGold` is a whole line of the console's answer, so
    // it checks the saved balance, while the `state` lines in the script check the live one.
    struct Case {
        const char* name;
        std::vector<std::string> stored;
        std::string script;
        const char* storedGold;
    };
    // In the paying row the clock goes from 1 to 31 in the frame that handles the tap: the 30
    // ticks are added and that frame brings none of its own. The score is 30 in the state at once,
    // but its text is read one frame later. The gold is exactly the price, so 100 - 100 leaves 0.
    const Case cases[] = {
        {"high score 29: no offer, the pause works at once",
         {"highscore=29", "gold=500"},
         "frames 1\n"
         "expect button HeadStart gone\n"
         "expect button PauseMenu tappable\n",
         R"({"key":"gold","value":500,"saved":true})"},
        {"high score 30 with 99 gold: the button does nothing",
         {"highscore=30", "gold=99"},
         "frames 1\n"
         "expect state time == 1\n"
         "tap HeadStart\n"
         "frames 1\n"
         "expect state gold == 99\n"
         "expect state score == 0\n"
         "expect state time == 1\n"
         "expect state spawnTime == 1\n"
         "expect button HeadStart tappable\n",
         R"({"key":"gold","value":99,"saved":true})"},
        {"high score 30 with 100 gold: 30 points, 30 ticks of the spawner's clock, a quicker period, no gold left",
         {"highscore=30", "gold=100"},
         "frames 1\n"
         "expect state time == 1\n"
         "tap HeadStart\n"
         "frames 1\n"
         "expect state gold == 0\n"
         "expect state score == 30\n"
         "expect state time == 31\n"
         "expect state spawnTime == 1.25\n"
         "expect button HeadStart gone\n"
         "frames 1\n"
         "expect text ScoreDisplay == \"30\"\n",
         R"({"key":"gold","value":0,"saved":true})"},
    };
    // The spawner's clock (`time` in the state) has ticked once when the run begins.
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Made inside the loop so that each row starts from an empty directory. Shared, it would
        // carry the gold and high score saved by one row into the next.
        e2e::TempDataDir data;
        // `stored gold` comes after the row's own script, so the line it prints is the balance
        // after the tap.
        const auto run = RunGame(InARun(data, testCase.stored), testCase.script + "stored gold\n");
        EXPECT_EQ(run.exitCode, 0) << Transcript(run);
        EXPECT_NE(LineWith(run, testCase.storedGold), "") << Transcript(run);
    }
}

// The two checks stand one frame apart, at 149 and at 150, so an offer that ends a frame early or
// late fails. 150 frames for two and a half seconds makes 60 frames to the second. The pause
// button has to wake in the very frame in which the offer goes.
TEST(FlowRun, TheOfferLastsTwoAndAHalfSecondsOfGameTimeThenThePauseButtonWakes) {
    e2e::TempDataDir data;
    // The scene was built at the end of the first frame; the offer's time counts from there.
    const auto run = RunGame(InARun(data, {"highscore=30"}),
                             "frames 149\n"
                             "expect button HeadStart tappable\n"
                             "frames 1\n"
                             "expect button HeadStart gone\n"
                             "expect button PauseMenu tappable\n");
    EXPECT_EQ(run.exitCode, 0) << Transcript(run);
}

// Counted from the tap that closes the pause menu, "3" stands in frames 1 to 30, "2" in 31 to 60,
// "1" in 61 to 90 and "GO" in 91 to 120; the text is empty at 121. The time scale stays 0 up to
// frame 90, so a countdown on game time would never move. Play is back at frame 91, while "GO" is
// still on the screen, and the pause button returns only when the text clears.
TEST(FlowRun, ResumingCountsThreeTwoOneGoOnRealTimeAndPlayResumesAtGo) {
    struct Case {
        const char* name;
        const char* pause;
    };
    // Only the way into the pause differs. The rest of the script is shared, so Escape has to
    // leave the same state and screen as the button, and both resume through `closePauseMenu`.
    for (const Case& testCase : {Case{"the pause button", "tap PauseMenu\n"}, Case{"the Escape key", "key Escape\n"}}) {
        SCOPED_TRACE(testCase.name);
        e2e::TempDataDir data;
        // No high score is stored, so no head start offer holds back the pause button and it works
        // 30 frames in. The first literal is made a std::string because two plain character
        // pointers cannot be added.
        const auto run = RunGame(InARun(data), std::string("frames 30\n") + testCase.pause +
                                                   "frames 1\n"
                                                   "expect state gamePaused == true\n"
                                                   "expect state timeScale == 0\n"
                                                   "expect text PausedTitle == \"PAUSED\"\n"
                                                   "expect button PauseMenu gone\n"
                                                   "wait 5\n"
                                                   "expect state timeScale == 0\n"
                                                   "tap closePauseMenu\n"
                                                   "frames 1\n"
                                                   "expect text CountdownText == \"3\"\n"
                                                   "expect text PausedTitle != \"PAUSED\"\n"
                                                   "frames 29\n"
                                                   "expect text CountdownText == \"3\"\n"
                                                   "frames 1\n"
                                                   "expect text CountdownText == \"2\"\n"
                                                   "frames 29\n"
                                                   "expect text CountdownText == \"2\"\n"
                                                   "frames 1\n"
                                                   "expect text CountdownText == \"1\"\n"
                                                   "frames 29\n"
                                                   "expect text CountdownText == \"1\"\n"
                                                   "expect state timeScale == 0\n"
                                                   "expect state gamePaused == true\n"
                                                   "frames 1\n"
                                                   "expect text CountdownText == \"GO\"\n"
                                                   "expect state timeScale == 1\n"
                                                   "expect state gamePaused == false\n"
                                                   "frames 29\n"
                                                   "expect text CountdownText == \"GO\"\n"
                                                   "frames 1\n"
                                                   "expect text CountdownText == \"\"\n"
                                                   "expect button PauseMenu tappable\n");
        EXPECT_EQ(run.exitCode, 0) << Transcript(run);
    }
}

// Death itself stops the time scale, so a scale of 0 does not tell a pause from a death here;
// `gamePaused` and the title do. Both ways to pause are tried before the death panel's buttons are
// awaited, and the last line shows that the panel still comes up after them.
TEST(FlowRun, PausingWhileDeadDoesNothing) {
    e2e::TempDataDir data;
    const auto run = RunGame(InARun(data),
                             "until state playerAlive == false timeout 60\n"
                             "tap PauseMenu\n"
                             "frames 1\n"
                             "key Escape\n"
                             "frames 1\n"
                             "expect state gamePaused == false\n"
                             "expect text PausedTitle != \"PAUSED\"\n"
                             "expect state timeScale == 0\n"
                             "until button PayGoldToContinue tappable timeout 3\n");
    EXPECT_EQ(run.exitCode, 0) << Transcript(run);
}

// The row's gold is untouched by the first continue, which sets `epic_run`; the second asks 100
// and, when paid, clears it. With 100 gold the balance goes 100, 100, 0; with 99 it stays 99 and
// the player stays dead.
TEST(FlowRun, TheFirstDeathContinuesFreeThenContinuesCost100Gold) {
    // The script is the same for both rows up to the second tap, so only what follows that tap is
    // kept here as `afterSecondTap`.
    struct Case {
        const char* name;
        int gold;
        std::string afterSecondTap;
        const char* storedGold;
    };
    // 100 and 99 are the two sides of the price. In the refused row the button stays tappable and
    // the panel says what is needed, so the player can still decline.
    const Case cases[] = {
        {"exactly 100 gold pays", 100,
         "expect state gold == 0\n"
         "expect state playerAlive == true\n"
         "expect state epic_run == false\n"
         "expect text CountdownText == \"3\"\n",
         R"({"key":"gold","value":0,"saved":true})"},
        {"99 gold is not enough", 99,
         "expect state gold == 99\n"
         "expect state playerAlive == false\n"
         "expect button PayGoldToContinue tappable\n"
         "expect text ContinuePrice == \"100\"\n"
         "expect text ShortOfGold == \"Needs 100 gold\"\n",
         R"({"key":"gold","value":99,"saved":true})"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        e2e::TempDataDir data;
        // Used twice: as the setting before the launch and as the balance expected after the free
        // continue, so the two cannot drift apart.
        const std::string gold = std::to_string(testCase.gold);
        // The countdown after a continue keeps the pace of the one after a pause: "3" from frame
        // 1, "2" from 31, "1" from 61, "Go" with the time scale back at 1 from 91, and empty at
        // 121. It is spelled "Go" here and "GO" after a pause. The script checks that the player
        // is alive before it uses kDie again; kDie waits for `playerAlive == false`, which the
        // first death would still satisfy if the continue had not worked.
        const auto run = RunGame(InARun(data, {"gold=" + gold}), std::string(kDie) +
                                                                     "expect text ContinuePrice == \"Free\"\n"
                                                                     "tap PayGoldToContinue\n"
                                                                     "frames 1\n"
                                                                     "expect state gold == " +
                                                                     gold +
                                                                     "\n"
                                                                     "expect state epic_run == true\n"
                                                                     "expect state playerAlive == true\n"
                                                                     "expect text CountdownText == \"3\"\n"
                                                                     "expect state timeScale == 0\n"
                                                                     "frames 29\n"
                                                                     "expect text CountdownText == \"3\"\n"
                                                                     "frames 1\n"
                                                                     "expect text CountdownText == \"2\"\n"
                                                                     "frames 30\n"
                                                                     "expect text CountdownText == \"1\"\n"
                                                                     "frames 29\n"
                                                                     "expect state timeScale == 0\n"
                                                                     "frames 1\n"
                                                                     "expect text CountdownText == \"Go\"\n"
                                                                     "expect state timeScale == 1\n"
                                                                     "frames 30\n"
                                                                     "expect text CountdownText == \"\"\n" +
                                                                     kDie +
                                                                     "expect text ContinuePrice == \"100\"\n"
                                                                     "tap PayGoldToContinue\n"
                                                                     "frames 1\n" +
                                                                     testCase.afterSecondTap + "stored gold\n");
        EXPECT_EQ(run.exitCode, 0) << Transcript(run);
        // Read at the very end, this shows that a paid continue is saved at once and that a
        // refused one leaves the saved 99 alone.
        EXPECT_NE(LineWith(run, testCase.storedGold), "") << Transcript(run);
    }
}

// The gold goes 200, 100 after the head start, 100 after the free continue and 0 after the paid
// one, so the run's gain is 0 - 200 = -200. The label puts "+ " before any number, hence "+ -200".
TEST(FlowRun, DecliningAfterAHeadStartAndAPaidContinueShowsTheGoldLost) {
    e2e::TempDataDir data;
    // Each `wait 2` lets the countdown run out, so the next kDie waits for a new death. Nobody
    // fights, so the score is the 30 points of the head start; that equals the stored high score,
    // and a tie is no new best. The last wait checks that Retry is still there when the panel has
    // been up for a while.
    const auto run =
        RunGame(InARun(data, {"highscore=30", "gold=200"}), std::string("frames 1\n"
                                                                        "tap HeadStart\n"
                                                                        "frames 1\n"
                                                                        "expect state gold == 100\n") +
                                                                kDie +
                                                                "tap PayGoldToContinue\n"
                                                                "wait 2\n" +
                                                                kDie +
                                                                "tap PayGoldToContinue\n"
                                                                "wait 2\n"
                                                                "expect state gold == 0\n" +
                                                                kDie +
                                                                "tap DoNotContinue\n"
                                                                "frames 1\n"
                                                                "expect text GoldGainedDisplay == \"+ -200\"\n"
                                                                "expect text EndScoreDisplay == \"30\"\n"
                                                                "expect text HighScoreDisplay == \"30\"\n"
                                                                "expect text NewBestDisplay != \"NEW BEST!\"\n"
                                                                "expect text DeathTitle == \"RUN OVER\"\n"
                                                                "expect button PayGoldToContinue gone\n"
                                                                "expect button Retry tappable\n"
                                                                "expect state goldGained == -200\n"
                                                                "wait 3\n"
                                                                "expect button Retry tappable\n"
                                                                "stored gamesplayed\n");
    EXPECT_EQ(run.exitCode, 0) << Transcript(run);
    // The three deaths count as one run: the two that were continued add nothing, and only
    // declining raises the total from 0 to 1.
    EXPECT_NE(LineWith(run, R"({"key":"gamesplayed","value":1,"saved":true})"), "") << Transcript(run);
}

// Starting from 3 ended runs, the two runs played here end as the fourth and the fifth, one on
// each side of the limit, within one launch of the game.
TEST(FlowRun, EveryEndedRunCountsAndTheRatingPromptIsAskedFromTheFifth) {
    e2e::TempDataDir data;
    // Declining is what ends a run, and the frame after the tap lets the game handle it before the
    // count is read.
    const std::string endRun = std::string(kDie) +
                               "tap DoNotContinue\n"
                               "frames 1\n";
    // After Retry the script waits for a living player before it uses `endRun` again. Without
    // that, kDie could be satisfied by the death just past, and the second run would not be
    // played.
    const auto run = RunGame(InARun(data, {"gamesplayed=3"}), endRun + "stored gamesplayed\n" +
                                                                  "tap Retry\n"
                                                                  "frames 1\n"
                                                                  "until state playerAlive == true timeout 1\n"
                                                                  "expect button Retry gone\n" +
                                                                  endRun + "stored gamesplayed\n");
    EXPECT_EQ(run.exitCode, 0) << Transcript(run);
    // Both totals are looked for in the one transcript, so a run that was counted twice, or not at
    // all, shows up as a missing 4 or 5.
    EXPECT_NE(LineWith(run, R"({"key":"gamesplayed","value":4,"saved":true})"), "") << Transcript(run);
    EXPECT_NE(LineWith(run, R"({"key":"gamesplayed","value":5,"saved":true})"), "") << Transcript(run);
    // Asked once: at the fifth ended run, not the fourth.
    EXPECT_EQ(Count(run.errors, "rating prompt shown"), 1) << run.errors;
}

}  // namespace
