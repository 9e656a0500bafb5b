// SIGTERM and SIGINT end a replay as they end a session: it stops where it is, says
// so in its result line and leaves through its normal way out.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <string>

#include "RunGame.h"
#include "platform/console/JsonWriter.h"
#include "support/ChildProgram.h"

namespace {

using e2e::LineWith;
using e2e::RunGame;
using e2e::Transcript;

constexpr std::chrono::seconds kLeaveLimit{30};

TEST(Signals, TerminationAndInterruptStopAReplayWhereItIs) {
    e2e::TempDataDir data;
    const auto recording = data.path() / "run.rec";
    const auto played = RunGame({"--headless", "--autoplay=fair", "--seed", "7", "--data-dir", data.path().string(),
                                 "--record", recording.string()});
    ASSERT_EQ(played.exitCode, 0) << Transcript(played);
    std::string frames;
    ASSERT_TRUE(
        console::FindTopLevelField(e2e::ObjectText(LineWith(played, R"({"autoplay":)"), "autoplay"), "frames", frames))
        << Transcript(played);
    const std::string whole = "\"frames\":" + frames + ",";

    for (const char* signal : {"TERM", "INT"}) {
        SCOPED_TRACE(signal);
        // The signal is sent before the game starts, by the shell that starts it, with
        // it blocked; it waits, pending across the exec, until the game has its handler
        // in place, and so lands before the replay's first frame, however fast or slow
        // the machine is.
        testsupport::ChildProgram::Options options;
        options.blocked = {SIGTERM, SIGINT};
        testsupport::ChildProgram game("the replay", "/bin/sh",
                                       {"-c", std::string("kill -s ") + signal + " $$ && exec \"$@\"", "sh",
                                        PARRY_PIRATE_BINARY, "--headless", "--replay", recording.string()},
                                       options);
        ASSERT_TRUE(game.Started());
        int status = 0;
        ASSERT_TRUE(game.WaitForEnd(kLeaveLimit, status));
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself (" << testsupport::DescribeStatus(status) << ")";
        EXPECT_EQ(WEXITSTATUS(status), 0) << game.Transcript();
        std::string result;
        for (const std::string& line : game.Lines()) {
            if (line.find(R"({"replay":)") == 0) result = line;
        }
        EXPECT_NE(result.find(R"("stopped":true)"), std::string::npos) << game.Transcript();
        EXPECT_EQ(result.find(whole), std::string::npos) << "it played to the end: " << result;
    }
}

}  // namespace
