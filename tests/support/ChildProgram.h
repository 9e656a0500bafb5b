#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// Another program a test starts (the game, or a helper built with the tests), with
// its standard input and output on pipes to the test and its standard error
// collected. It is started with posix_spawn, so nothing of the test process runs in
// the child before the program does. Every wait takes a time limit and, when the
// limit passes, fails saying what it waited for and what the program had printed.
// A program still running when the object goes is killed.
class ChildProgram final {
public:
    struct Options {
        // Standard input from this file rather than from the test (empty: the test).
        std::filesystem::path inputFile;
        bool keepErrors = true;  // collect standard error; otherwise it goes nowhere
        // Variables removed from the program's environment.
        std::vector<std::string> unset;
        // Variables set in it ("NAME=VALUE"), over what the test has.
        std::vector<std::string> set;
        // Signals the program starts with blocked: one sent at once then waits until
        // the program has its handler in place and unblocks it.
        std::vector<int> blocked;
    };

    // `name` is what failure messages call the program ("the game").
    ChildProgram(std::string name, const std::filesystem::path& program, const std::vector<std::string>& arguments);
    ChildProgram(std::string name, const std::filesystem::path& program, const std::vector<std::string>& arguments,
                 const Options& options);
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    // Whether the program started; what went wrong when not.
    ::testing::AssertionResult Started() const;

    // Types `text` into the program's standard input, waiting at most `limit` for it
    // to take all of it.
    ::testing::AssertionResult Send(std::string_view text, std::chrono::milliseconds limit);
    // As much of `text` as the input pipe takes without waiting; how many bytes.
    std::size_t Offer(std::string_view text);
    // Ends the program's standard input.
    void CloseInput();

    // The next line the program prints, waiting at most `limit`; nothing when the
    // limit passed or the program closed its output first.
    std::optional<std::string> ReadLine(std::chrono::milliseconds limit);
    // Reads lines until one that is exactly `line`.
    ::testing::AssertionResult WaitForLine(std::string_view line, std::chrono::milliseconds limit);

    void Signal(int signal) const;
    // Waits at most `limit` for the program to end and gives its wait status;
    // fails, and leaves the program running, when it does not end in time.
    ::testing::AssertionResult WaitForExit(std::chrono::milliseconds limit, int& status);
    // The program's output once it ended: reads until it closes its output and exits,
    // within `limit`.
    ::testing::AssertionResult WaitForEnd(std::chrono::milliseconds limit, int& status);

    bool OutputEnded() const { return outputEnded_; }
    // Every line read so far, and what standard error held so far.
    const std::vector<std::string>& Lines() const { return lines_; }
    const std::string& Errors() const { return errors_; }
    // The last lines of both, for failure messages.
    std::string Transcript() const;

private:
    // Reads what both pipes hold, waiting until `deadline` for something to come.
    void Pump(std::chrono::steady_clock::time_point deadline);
    ::testing::AssertionResult TimedOut(const std::string& waitedFor, std::chrono::milliseconds limit) const;

    std::string name_;
    int pid_ = -1;
    std::string startFailure_;
    int input_ = -1;
    int output_ = -1;
    int errorOutput_ = -1;
    bool outputEnded_ = false;
    bool exited_ = false;
    int status_ = 0;
    std::string partial_;
    std::vector<std::string> lines_;
    std::size_t linesTaken_ = 0;
    std::string errors_;
};

// A wait status in words: "exit code 3", "killed by signal 9".
std::string DescribeStatus(int status);

}  // namespace testsupport
