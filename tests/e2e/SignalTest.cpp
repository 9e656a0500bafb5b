// SIGTERM and SIGINT end the real game the way closing its window does: it leaves
// through its normal way out (exit code 0, saved progress closed), even while its
// console waits for a line.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

#include "RunGame.h"
#include "support/ChildProgram.h"

namespace {

using e2e::LineWith;
using e2e::RunGame;
using e2e::Transcript;

// How long the game may take to come up and answer, and to leave once signalled.
constexpr std::chrono::seconds kAnswerLimit{30};
constexpr std::chrono::seconds kLeaveLimit{30};

// Starts the game's console with `arguments`, types `line` into it, waits for its
// reply, sends `signal` with the console still open, and gives how the game ended.
::testing::AssertionResult EndBySignal(const std::vector<std::string>& arguments, const std::string& line, int signal,
                                       int& status) {
    testsupport::ChildProgram game("the game", PARRY_PIRATE_BINARY, arguments);
    if (!game.Started()) return game.Started();
    if (auto typed = game.Send(line + "\n", kAnswerLimit); !typed) return typed;
    // The first reply: the game is up and its console is waiting for the next line.
    if (!game.ReadLine(kAnswerLimit)) {
        return ::testing::AssertionFailure() << "waited " << kAnswerLimit.count() << " s for the game to answer \""
                                             << line << "\", in vain; " << game.Transcript();
    }
    game.Signal(signal);
    return game.WaitForExit(kLeaveLimit, status);
}

TEST(Signals, TerminationAndInterruptEndTheGameAsClosingItsWindowDoes) {
    const struct {
        const char* name;
        int signal;
    } rows[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        e2e::TempDataDir data;
        std::vector<std::string> arguments = e2e::HeadlessLaunch(data, 3, {"gold=41"});
        arguments.push_back("--console");
        int status = 0;
        ASSERT_TRUE(EndBySignal(arguments, "frames 5", row.signal, status));
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself (" << testsupport::DescribeStatus(status) << ")";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        // What was saved is there, and the store opens cleanly on the next launch.
        const auto next = RunGame(e2e::HeadlessLaunch(data, 3), "stored gold\n");
        EXPECT_EQ(next.exitCode, 0) << Transcript(next);
        EXPECT_NE(LineWith(next, R"({"key":"gold","value":41,"saved":true})"), "") << Transcript(next);
    }
}

}  // namespace
