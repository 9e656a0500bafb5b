/*
 * Checks that a capture gathers the lines logged while it lives: in order, nested inside another
 * capture, with or without an echo to standard error, and from several threads at once. Lines go
 * in through the static Log::Line and come back through the capture object, so the object's scope
 * decides what a test sees.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"

namespace {

using platform::Log;

TEST(LogTest, CaptureCollectsLinesInOrder) {
    Log::Capture capture;
    Log::Line("Pool with tag Kraken doesn't exist.");
    Log::Line(std::string("Sound ") + "Off");
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"Pool with tag Kraken doesn't exist.", "Sound Off"}));
    EXPECT_TRUE(capture.Contains("Kraken"));
    EXPECT_FALSE(capture.Contains("Sound On"));
}

TEST(LogTest, NestedCapturesSeeWhatWasLoggedDuringTheirLife) {
    Log::Capture outer;
    Log::Line("before");
    {
        Log::Capture inner;
        Log::Line("during");
        EXPECT_EQ(inner.Lines(), std::vector<std::string>{"during"});
    }
    Log::Line("after");
    EXPECT_EQ(outer.Lines(), (std::vector<std::string>{"before", "during", "after"}));
}

TEST(LogTest, SilentCaptureKeepsStandardErrorQuiet) {
    struct Case {
        const char* name;
        Log::Capture::Echo echo;
        std::string expectedOnStandardError;
    };
    const Case cases[] = {
        {"silent", Log::Capture::Echo::Silent, ""},
        {"echoing", Log::Capture::Echo::ToStandardError, "Consent Given: 1\n"},
    };
    for (const Case& row : cases) {
        ::testing::internal::CaptureStderr();
        {
            Log::Capture capture(row.echo);
            Log::Line("Consent Given: 1");
        }
        // Read after the capture's scope has ended, so anything its destructor printed would count
        // too.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), row.expectedOnStandardError) << row.name;
    }
}

TEST(LogTest, LinesFromManyThreadsArriveWhole) {
    Log::Capture capture;
    constexpr int kThreads = 8;
    constexpr int kLinesEach = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied into the lambda because the loop goes on changing it while the threads run.
        threads.emplace_back([t] {
            for (int i = 0; i < kLinesEach; ++i)
                Log::Line("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    }
    // Joining first means all 8 * 500 = 4000 lines are logged before they are counted.
    for (std::thread& thread : threads) thread.join();

    const std::vector<std::string> lines = capture.Lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLinesEach));
    // Each thread's lines are intact and in the order it logged them.
    std::vector<int> next(kThreads, 0);
    for (const std::string& line : lines) {
        int thread = -1;
        int index = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d", &thread, &index), 2) << line;
        ASSERT_GE(thread, 0);
        ASSERT_LT(thread, kThreads);
        // next[thread] is the index due from that thread: after its indexes 0 and 1 it is 2, so a
        // lost, repeated or swapped line fails here.
        EXPECT_EQ(index, next[thread]++) << line;
    }
}

}  // namespace
