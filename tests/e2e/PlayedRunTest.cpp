/*
 * Plays one run through the console: the script strikes three skeletons, prints the state and the
 * stored gold, then stands still until the player is dead, and the test reads the score, the kills
 * and the saved values out of the printed lines.
 */
#include <gtest/gtest.h>

#include <string>

#include "RunGame.h"

namespace {

// The number after `"field":` in a JSON line, or -1.
double NumberField(const std::string& line, const std::string& field) {
    // The quotes and the colon belong to the search, so "score" does not match inside "highscore".
    const std::string key = "\"" + field + "\":";
    const auto at = line.find(key);
    return at == std::string::npos ? -1.0 : std::stod(line.substr(at + key.size()));
}

TEST(PlayedRun, KillsScoreAndPayGoldUntilTwoHitsEndTheRun) {
    e2e::TempDataDir data;
    std::string script;
    // Strike each of the first three skeletons as it comes within the blade's reach.
    for (int kill = 0; kill < 3; ++kill) {
        script +=
            "until tagged Enemy x < -0.3 timeout 10\n"
            "key X\n"
            "frames 30\n";
    }
    script +=
        "state\n"
        "stored gold\n"
        // Then stand still: two skeletons land their hits.
        "until state health == 0 timeout 20\n"
        "frames 2\n"
        "expect state timeScale == 0\n"
        "expect state playerAlive == false\n"
        "stored highscore\n";
    const auto run = e2e::RunGame(
        {"--headless", "--seed", "11", "--data-dir", data.path().string(), "--set", "consentAsked=1", "--scene", "1"},
        script);
    ASSERT_EQ(run.exitCode, 0) << run.errors << "\n" << (run.lines.empty() ? "" : run.lines.back());

    // The state was printed before the player stood still, so it shows the run after the third
    // kill.
    const std::string state = e2e::LineWith(run, R"("scene":1,)");
    ASSERT_FALSE(state.empty());
    EXPECT_EQ(NumberField(state, "score"), 3.0);
    EXPECT_EQ(NumberField(state, "totalskeletonkilled"), 3.0);
    const double gold = NumberField(state, "gold");
    // A missing field would give -1, and -1 % 2 is -1, so that fails here too.
    EXPECT_EQ(static_cast<int>(gold) % 2, 0) << "each drop pays 2";
    EXPECT_NE(
        e2e::LineWith(run, R"({"key":"gold","value":)" + std::to_string(static_cast<int>(gold)) + R"(,"saved":true})"),
        "")
        << "the stored balance follows every drop";
    EXPECT_NE(e2e::LineWith(run, R"({"key":"highscore","value":3,"saved":true})"), "");
}

}  // namespace
