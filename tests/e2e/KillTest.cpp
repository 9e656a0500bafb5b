#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "RunGame.h"
#include "platform/console/JsonWriter.h"

// The game killed with SIGKILL at random moments of a write-heavy run (the built-in
// player scoring, each kill writing gold and a kill total): every value the console
// reported as saved is there after a restart. `tools/kill-test N` runs N rounds
// (PARRY_KILL_ROUNDS).

namespace {

constexpr int kRoundsInCi = 12;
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
    int toGame[2];
    int fromGame[2];
    if (::pipe(toGame) != 0 || ::pipe(fromGame) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(toGame[0], 0);
        ::dup2(fromGame[1], 1);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 2);
        ::close(toGame[1]);
        ::close(fromGame[0]);
        const std::string seedText = std::to_string(seed);
        ::execl(PARRY_PIRATE_BINARY, PARRY_PIRATE_BINARY, "--headless", "--console", "--autoplay", "--seed",
                seedText.c_str(), "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(toGame[0]);
    ::close(fromGame[1]);
    // Fed a block at a time as the game reads, so it plays until it is killed.
    ::fcntl(toGame[1], F_SETFL, O_NONBLOCK);
    std::string input = block;
    std::size_t sent = 0;
    Round round;
    std::string pending;
    const auto killAt = std::chrono::steady_clock::now() + lifetime;
    for (;;) {
        const ssize_t wrote = ::write(toGame[1], input.data() + sent, input.size() - sent);
        if (wrote > 0) sent += static_cast<std::size_t>(wrote);
        if (sent == input.size()) {
            input = block;
            sent = 0;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(killAt - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd readable{fromGame[0], POLLIN, 0};
        if (::poll(&readable, 1, static_cast<int>(std::min<long long>(left.count(), 5))) <= 0) continue;
        char buffer[4096];
        const ssize_t got = ::read(fromGame[0], buffer, sizeof buffer);
        if (got <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(got));
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            std::string key;
            std::string value;
            std::string saved;
            if (console::FindTopLevelField(line, "key", key) && console::FindTopLevelField(line, "value", value) &&
                console::FindTopLevelField(line, "saved", saved) && saved == "true") {
                round.reported[key] = std::stoi(value);
            }
        }
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    round.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    ::close(toGame[1]);
    ::close(fromGame[0]);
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
    std::printf("kill test: %d rounds, %d killed while playing, %d reported values checked after restarts\n",
                rounds, kills, checked);
    EXPECT_GT(checked, 0);
    EXPECT_GE(kills, rounds / 2) << "most games ended before the kill";
}

}  // namespace
