#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "support/ChildProgram.h"

namespace testsupport {

// The unprivileged account tests switch to when they run as root, so that file
// permissions bite.
constexpr uid_t kNobody = 65534;

inline bool RunningAsRoot() { return ::geteuid() == 0; }

// How long the store helper (tests/helpers/StoreHelper.cpp) may take for a run or a
// step: its longest run waits ten seconds for a commit on purpose.
constexpr std::chrono::seconds kStoreHelperLimit{30};

inline const char* StoreHelperProgram() { return PARRY_STORE_HELPER; }

// What the store helper printed: its replies, one per step, and its log lines.
struct StoreHelperRun {
    std::vector<std::string> lines;
    std::string transcript;  // for failure messages

    // The replies alone, in order.
    std::vector<std::string> Replies() const {
        std::vector<std::string> replies;
        for (const std::string& line : lines) {
            if (line.rfind("log: ", 0) != 0) replies.push_back(line);
        }
        return replies;
    }
    bool Replied(const std::string& reply) const {
        const std::vector<std::string> replies = Replies();
        return std::find(replies.begin(), replies.end(), reply) != replies.end();
    }
    bool Logged(const std::string& fragment) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.rfind("log: ", 0) == 0 && line.find(fragment) != std::string::npos;
        });
    }
};

// Runs the store helper on `commands` to its end; fails when it does not end within
// the limit or ends other than with exit code 0.
inline ::testing::AssertionResult RunStoreHelper(const std::vector<std::string>& commands, StoreHelperRun& run) {
    ChildProgram helper("the store helper", StoreHelperProgram(), commands);
    int status = 0;
    ::testing::AssertionResult ended = helper.WaitForEnd(kStoreHelperLimit, status);
    run.lines = helper.Lines();
    run.transcript = helper.Transcript();
    if (!ended) return ended;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return ::testing::AssertionFailure()
               << "the store helper ended with " << DescribeStatus(status) << "; " << run.transcript;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
