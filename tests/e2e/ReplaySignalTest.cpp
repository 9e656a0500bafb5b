// SIGTERM and SIGINT end a replay as they end a session: it stops where it is, says
// so in its result line and leaves through its normal way out.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "RunGame.h"

extern char** environ;

namespace {

using e2e::RunGame;
using e2e::Transcript;

struct Ended {
    int status = -1;
    std::string output;
    std::string failure;  // what went wrong in the test's own handling, if anything
};

// Starts the game with `arguments` and SIGTERM and SIGINT blocked, and sends it
// `signal` at once: the signal waits until the game has its handler in place, so it
// lands before the first frame however fast or slow the machine is. Gives how the
// game ended and what it printed, within a time limit.
Ended StartAndSignal(const std::vector<std::string>& arguments, int signal) {
    Ended ended;
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) {
        ended.failure = "no pipe";
        return ended;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    sigaddset(&blocked, SIGINT);
    posix_spawnattr_setsigmask(&attributes, &blocked);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    std::string binary = PARRY_PIRATE_BINARY;
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv{binary.data()};
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, binary.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(output[1]);
    if (spawned != 0) {
        ::close(output[0]);
        ended.failure = "the game could not be started";
        return ended;
    }
    ::kill(child, signal);

    using Clock = std::chrono::steady_clock;
    const auto giveUp = Clock::now() + std::chrono::seconds(60);
    for (bool open = true; open;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now());
        pollfd wanted{output[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&wanted, 1, static_cast<int>(left.count())) <= 0) {
            ended.failure = "the game's output did not end within 60 s of the signal";
            break;
        }
        char buffer[4096];
        const ssize_t count = ::read(output[0], buffer, sizeof buffer);
        if (count > 0) ended.output.append(buffer, static_cast<std::size_t>(count));
        open = count > 0;
    }
    ::close(output[0]);
    while (::waitpid(child, &ended.status, WNOHANG) == 0) {
        if (Clock::now() > giveUp) {
            ended.failure = "the game did not end within 60 s of the signal";
            ::kill(child, SIGKILL);
            ::waitpid(child, &ended.status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ended;
}

TEST(Signals, TerminationAndInterruptStopAReplayWhereItIs) {
    e2e::TempDataDir data;
    const auto recording = data.path() / "run.rec";
    const auto played = RunGame({"--headless", "--autoplay=fair", "--seed", "7", "--data-dir", data.path().string(),
                                 "--record", recording.string()});
    ASSERT_EQ(played.exitCode, 0) << Transcript(played);

    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(::strsignal(signal));
        const Ended ended = StartAndSignal({"--headless", "--replay", recording.string()}, signal);
        ASSERT_EQ(ended.failure, "") << ended.output;
        ASSERT_TRUE(WIFEXITED(ended.status)) << "ended by the signal itself (status " << ended.status << ")";
        EXPECT_EQ(WEXITSTATUS(ended.status), 0) << ended.output;
        EXPECT_NE(ended.output.find(R"("stopped":true)"), std::string::npos) << ended.output;
        EXPECT_EQ(ended.output.find(R"("frames":1438)"), std::string::npos) << "it played to the end: " << ended.output;
    }
}

}  // namespace
