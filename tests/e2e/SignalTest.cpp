// SIGTERM and SIGINT end the real game the way closing its window does: it leaves
// through its normal way out (exit code 0, saved progress closed), even while its
// console waits for a line.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "RunGame.h"

namespace {

using e2e::LineWith;
using e2e::RunGame;
using e2e::Transcript;

// Starts the game's console with `arguments`, types `line` into it, waits for its
// reply, sends `signal` with the console still open, and gives how the game ended.
int EndBySignal(const std::vector<std::string>& arguments, const std::string& line, int signal) {
    int input[2];
    int output[2];
    if (::pipe(input) != 0 || ::pipe(output) != 0) return -1;
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        ::dup2(input[0], STDIN_FILENO);
        ::dup2(output[1], STDOUT_FILENO);
        ::close(input[1]);
        ::close(output[0]);
        std::vector<char*> argv;
        std::string binary = PARRY_PIRATE_BINARY;
        argv.push_back(binary.data());
        std::vector<std::string> copies = arguments;
        for (std::string& argument : copies) argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(input[0]);
    ::close(output[1]);
    const std::string typed = line + "\n";
    if (::write(input[1], typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) return -1;
    // The first reply: the game is up and its console is waiting for the next line.
    char byte = 0;
    while (::read(output[0], &byte, 1) == 1 && byte != '\n') {
    }
    ::kill(child, signal);
    int status = 0;
    for (int tries = 0; tries < 3000 && ::waitpid(child, &status, WNOHANG) == 0; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (::waitpid(child, &status, WNOHANG) == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        status = -2;
    }
    ::close(input[1]);
    ::close(output[0]);
    return status;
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
        const int status = EndBySignal(arguments, "frames 5", row.signal);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself (status " << status << ")";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        // What was saved is there, and the store opens cleanly on the next launch.
        const auto next = RunGame(e2e::HeadlessLaunch(data, 3), "stored gold\n");
        EXPECT_EQ(next.exitCode, 0) << Transcript(next);
        EXPECT_NE(LineWith(next, R"({"key":"gold","value":41,"saved":true})"), "") << Transcript(next);
    }
}

}  // namespace
