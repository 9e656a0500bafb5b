/*
 * Runs the game once for each table row, starting with a stored value at or just below 2147483647
 * and playing a script meant to raise it. The same script then asks for the stored value, and the
 * test looks for the exact maximum, marked as saved, in the output.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunGame.h"
#include "support/NamedRows.h"

// Stored counters and balances stop at the largest 32-bit value: a player at the top
// keeps everything instead of wrapping round to a negative balance.

namespace {

using e2e::LineWith;
using e2e::RunGame;
using e2e::Transcript;
using testsupport::PrintTo;

struct AtTheTop {
    const char* name;
    std::vector<std::string> arguments;  // after the data folder
    const char* script;
    const char* key;
};

// The gold rows start below the limit so that the addition itself crosses it: 2147483600 + 100
// would be 2147483700, 53 too many. The two counter rows start on the limit, where a single
// increment would wrap.
const AtTheTop kAtTheTop[] = {
    {"GoldDrop",
     {"--autoplay", "--seed", "1", "--set", "gold=2147483646"},
     "until state score >= 20 timeout 60\n",
     "gold"},
    {"KillTotal",
     {"--autoplay", "--seed", "1", "--set", "totalskeletonkilled=2147483647"},
     "until state score >= 5 timeout 60\n",
     "totalskeletonkilled"},
    {"GamesPlayed",
     {"--scene", "1", "--seed", "23", "--set", "gamesplayed=2147483647"},
     "until state playerAlive == false timeout 60\n"
     "until button DoNotContinue tappable timeout 3\n"
     "tap DoNotContinue\n"
     "frames 1\n",
     "gamesplayed"},
    {"Give100Gold",
     {"--developer", "--set", "gold=2147483600"},
     "tap OpenSettings\n"
     "frames 1\n"
     "tap Give100Gold\n"
     "frames 1\n",
     "gold"},
};

class SaturationTest : public ::testing::TestWithParam<AtTheTop> {};

TEST_P(SaturationTest, TheStoredValueStopsAtTheMaximum) {
    const AtTheTop& row = GetParam();
    e2e::TempDataDir data;
    std::vector<std::string> arguments = {"--headless", "--data-dir", data.path().string(), "--set", "consentAsked=1"};
    arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    // Each row's script ends in a newline, so the query begins on a line of its own.
    const auto run = RunGame(arguments, std::string(row.script) + "stored " + row.key + "\nquit\n");
    EXPECT_EQ(run.exitCode, 0) << Transcript(run);
    EXPECT_NE(LineWith(run, std::string(R"({"key":")") + row.key + R"(","value":2147483647,"saved":true})"), "")
        << Transcript(run);
}

INSTANTIATE_TEST_SUITE_P(Counters, SaturationTest, ::testing::ValuesIn(kAtTheTop),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
