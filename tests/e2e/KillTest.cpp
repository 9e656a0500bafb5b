#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "RunGame.h"
#include "platform/console/JsonWriter.h"
#include "support/ChildProgram.h"

// The game killed with SIGKILL at random moments of a write-heavy run (the built-in
// player scoring, each kill writing gold and a kill total): every value the console
// reported as saved is there after a restart. `tools/kill-test N` runs N rounds
// (PARRY_KILL_ROUNDS).

namespace {

constexpr int kRoundsInCi = 12;
// How long a game killed with SIGKILL may take to be gone.
constexpr std::chrono::seconds kKillLimit{10};
const char* const kKeys[] = {"gold", "totalskeletonkilled", "totalshieldkilled", "totalsquidkilled",
                             "totalghoulkilled"};

int Rounds() {
    const char* asked = std::getenv("PARRY_KILL_ROUNDS");
    const int rounds = asked == nullptr ? 0 : std::atoi(asked);
    return rounds > 0 ? rounds : kRoundsInCi;
}

struct Round {
    std::map<std::string, int> reported;  // the last value reported as saved, per key
    bool killed = false;                  // the game was still running when killed
};

// A console session of the game on `dataDir`, fed for as long as it lives, killed
// after `lifetime`.
Round PlayAndKill(const std::string& dataDir, int seed, std::chrono::milliseconds lifetime) {
    std::string block = "frames 15\n";
    for (const char* key : kKeys) block += std::string("stored ") + key + "\n";
    testsupport::ChildProgram::Options quiet;
    quiet.keepErrors = false;
    testsupport::ChildProgram game(
        "the game", PARRY_PIRATE_BINARY,
        {"--headless", "--console", "--autoplay", "--seed", std::to_string(seed), "--data-dir", dataDir}, quiet);
    Round round;
    EXPECT_TRUE(game.Started());
    // Fed a block at a time as the game reads, so it plays until it is killed.
    std::string_view input = block;
    const auto killAt = std::chrono::steady_clock::now() + lifetime;
    for (;;) {
        input.remove_prefix(game.Offer(input));
        if (input.empty()) input = block;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(killAt - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        const std::optional<std::string> line = game.ReadLine(std::min(left, std::chrono::milliseconds(5)));
        if (!line) {
            if (game.OutputEnded()) break;
            continue;
        }
        std::string key;
        std::string value;
        std::string saved;
        if (console::FindTopLevelField(*line, "key", key) && console::FindTopLevelField(*line, "value", value) &&
            console::FindTopLevelField(*line, "saved", saved) && saved == "true") {
            round.reported[key] = std::stoi(value);
        }
    }
    game.Signal(SIGKILL);
    int status = 0;
    EXPECT_TRUE(game.WaitForExit(kKillLimit, status));
    round.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return round;
}

TEST(Kill, EveryValueReportedAsSavedSurvivesASigkill) {
    e2e::TempDataDir data;
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> lifetime(40, 900);
    const int rounds = Rounds();
    int checked = 0;
    int kills = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const Round played = PlayAndKill(data.path().string(), round + 1, std::chrono::milliseconds(lifetime(random)));
        kills += played.killed ? 1 : 0;
        const auto& reported = played.reported;
        std::string script;
        for (const auto& [key, value] : reported) script += "stored " + key + "\n";
        if (script.empty()) continue;
        const auto restarted = e2e::RunGame({"--headless", "--data-dir", data.path().string()}, script);
        ASSERT_EQ(restarted.exitCode, 0) << e2e::Transcript(restarted);
        for (const auto& [key, value] : reported) {
            const std::string line = e2e::LineWith(restarted, "\"key\":\"" + key + "\"");
            std::string found;
            ASSERT_TRUE(console::FindTopLevelField(line, "value", found)) << key << " is gone: " << line;
            // Every one of these only grows in a run the bot plays.
            EXPECT_GE(std::stoi(found), value) << key << " lost its reported value";
            ++checked;
        }
    }
    std::printf("kill test: %d rounds, %d killed while playing, %d reported values checked after restarts\n", rounds,
                kills, checked);
    EXPECT_GT(checked, 0);
    EXPECT_GE(kills, rounds / 2) << "most games ended before the kill";
}

}  // namespace
