/*
 * Lets the game's own bot play whole headless runs and judges them by the summary, a line of JSON
 * that begins with the "autoplay" object. LineWith finds that line in the output and Count reads
 * single numbers from it. Two tests go further than the summary: one starts the game again on the
 * same data directory to read the saved high score, and one drives the bot's run with a console
 * script. Seeds are fixed, so a run can be repeated.
 */
#include <gtest/gtest.h>

#include <string>

#include "RunGame.h"
#include "platform/console/JsonWriter.h"

namespace {

using e2e::LineWith;
using e2e::ObjectText;
using e2e::RunGame;

// A whole number of the summary: `field` of the object `group` ("autoplay", "seen",
// "killed"), or −1 when it is not there.
int Count(const std::string& summary, const std::string& group, const std::string& field) {
    // ObjectText narrows the search to one group, since a field is looked up only at the top level
    // of the text given. std::stoi drops a fraction, so a time of 46.7 counts as 46, and it throws
    // on text that does not begin with a number.
    std::string value;
    if (!console::FindTopLevelField(ObjectText(summary, group), field, value)) return -1;
    return std::stoi(value);
}

TEST(Autoplay, APerfectBotPlaysPastTheTimeAllSixKindsAreOutAndKillsEveryKind) {
    e2e::TempDataDir data;
    const auto run =
        RunGame({"--headless", "--autoplay", "--seed", "1", "--frames", "4800", "--data-dir", data.path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::string summary = LineWith(run, R"({"autoplay":)");
    ASSERT_NE(summary, "") << run.errors;
    SCOPED_TRACE(summary);

    // As fractions are dropped, the run has to reach at least 47.
    EXPECT_GT(Count(summary, "autoplay", "time"), 46);
    EXPECT_GE(Count(summary, "autoplay", "health"), 1) << "still alive at the frame limit";
    for (const char* tag : {"Enemy", "Projectile1", "Projectile2", "ShieldEnemy", "FleshDemon", "Shark"}) {
        EXPECT_GE(Count(summary, "seen", tag), 1) << tag;
        EXPECT_GE(Count(summary, "killed", tag), 1) << tag;
    }
}

TEST(Autoplay, AClumsyBotLosesTheRunWhichEndsWithTheHighScoreStored) {
    e2e::TempDataDir data;
    const auto run = RunGame(
        {"--headless", "--autoplay=clumsy", "--seed", "2", "--frames", "20000", "--data-dir", data.path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::string summary = LineWith(run, R"({"autoplay":)");
    ASSERT_NE(summary, "") << run.errors;
    SCOPED_TRACE(summary);
    EXPECT_EQ(Count(summary, "autoplay", "health"), 0);
    EXPECT_LT(Count(summary, "autoplay", "frames"), 20000) << "the run ended before the frame limit";
    const int score = Count(summary, "autoplay", "score");
    // The directory is new, so there is no earlier score to beat and this run's score must be the
    // high score.
    EXPECT_EQ(Count(summary, "autoplay", "highScore"), score);

    // A second launch on the same directory, this time without the bot, reads the value back from
    // storage rather than from the first run's memory.
    const auto stored = RunGame({"--headless", "--data-dir", data.path().string()}, "stored highscore\n");
    EXPECT_NE(LineWith(stored, R"({"key":"highscore","value":)" + std::to_string(score) + R"(,"saved":true})"), "")
        << stored.errors;
}

TEST(Autoplay, TheBotPlaysUnderAScriptThroughTheSameKeys) {
    e2e::TempDataDir data;
    // There is no frame limit here: the script's "quit" ends the run, and the timeout bounds the
    // wait for the score.
    const auto run = RunGame({"--headless", "--autoplay", "--seed", "3", "--data-dir", data.path().string()},
                             "until state score >= 5 timeout 30\n"
                             "expect state health == 2\n"
                             "stored totalskeletonkilled\n"
                             "quit\n");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // Only the presence of a value is checked, whatever the number is.
    EXPECT_NE(LineWith(run, R"("key":"totalskeletonkilled","value":)"), "");
}

TEST(Autoplay, TheBotPlaysTheBackupControllerOnItsOwnKeysUntilTheRunEnds) {
    e2e::TempDataDir data;
    const auto run = RunGame({"--headless", "--autoplay", "--controller", "backup", "--seed", "1", "--frames", "40000",
                              "--data-dir", data.path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::string summary = LineWith(run, R"({"autoplay":)");
    ASSERT_NE(summary, "") << run.errors;
    SCOPED_TRACE(summary);
    EXPECT_GT(Count(summary, "autoplay", "keys"), 0);
    EXPECT_GE(Count(summary, "killed", "Enemy"), 1);
    EXPECT_EQ(Count(summary, "autoplay", "health"), 0);
    EXPECT_LT(Count(summary, "autoplay", "frames"), 40000) << "the run ended before the frame limit";
}

TEST(Autoplay, ABadSkillIsRefused) {
    const auto run = RunGame({"--headless", "--autoplay=superb"});
    // Refused arguments exit with 2, which sets them apart from a script that failed, with 1.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("--autoplay=SKILL needs perfect, good, fair, clumsy or a number from 0 to 1"),
              std::string::npos)
        << run.errors;
}

}  // namespace
