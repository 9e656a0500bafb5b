#include <gtest/gtest.h>

#include "RunGame.h"

namespace {

using e2e::LineWith;
using e2e::RunGame;

TEST(Console, ScriptRepliesWithOneJsonLinePerCommand) {
    e2e::TempDataDir data;
    const auto run = RunGame({"--headless", "--seed", "7", "--data-dir", data.path().string(), "--set", "gold=77"},
                             "# a comment line\n"
                             "frames 3\n"
                             "wait 0.5\n"
                             "expect state scene == 0\n"
                             "stored gold\n"
                             "stored neverWritten\n"
                             "state\n"
                             "ui\n"
                             "quit\n"
                             "frames 1000000\n");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(run.lines.size(), 8u) << run.errors;
    EXPECT_EQ(run.lines[0], R"({"frames":3,"frame":3})");
    EXPECT_NE(run.lines[1].find(R"("frames":30)"), std::string::npos) << run.lines[1];
    EXPECT_NE(LineWith(run, R"({"key":"gold","value":77})"), "");
    EXPECT_NE(LineWith(run, R"({"key":"neverWritten","missing":true})"), "");
    EXPECT_NE(LineWith(run, R"("timeScale":1)"), "");
    EXPECT_NE(LineWith(run, R"({"scene":0,"buttons":[)"), "");
    EXPECT_EQ(run.lines.back(), R"({"quit":true})");
}

TEST(Console, FailedCommandsPrintAnErrorAndMakeTheExitCodeNonZero) {
    e2e::TempDataDir data;
    const auto run = RunGame({"--headless", "--data-dir", data.path().string()},
                             "tap NoSuchButton\n"
                             "until state scene == 3 timeout 0.25\n"
                             "bogus\n"
                             "frames 1\n");
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.lines.size(), 4u) << run.errors;
    EXPECT_NE(run.lines[0].find(R"("error":"no button or toggle named NoSuchButton is shown")"), std::string::npos);
    EXPECT_NE(run.lines[1].find(R"("error":"timed out after 0.25)"), std::string::npos) << run.lines[1];
    EXPECT_NE(run.lines[2].find(R"("line":3)"), std::string::npos) << run.lines[2];
    EXPECT_NE(run.lines[3].find(R"({"frames":1,)"), std::string::npos) << run.lines[3];
}

TEST(CommandLine, BadFlagsGetAClearMessageAndExitCodeTwo) {
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--headless"}, "--headless needs --script FILE or --console"},
        {{"--seed", "many"}, "--seed needs a whole number"},
        {{"--size", "10x10"}, "--size needs WIDTHxHEIGHT"},
        {{"--scene", "9"}, "--scene needs a scene number from 0 to 4"},
        {{"--set", "gold"}, "--set needs KEY=VALUE"},
        {{"--headless", "--script", "/nonexistent/script.txt"}, "cannot read the script"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.message);
        const auto run = RunGame(testCase.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.errors.find(testCase.message), std::string::npos) << run.errors;
    }
}

TEST(CommandLine, SavedValuesSurviveIntoTheNextLaunch) {
    e2e::TempDataDir data;
    const auto first = RunGame({"--headless", "--data-dir", data.path().string(), "--set", "highscore=12"}, "quit\n");
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    const auto second = RunGame({"--headless", "--data-dir", data.path().string()}, "stored highscore\n");
    EXPECT_EQ(second.exitCode, 0) << second.errors;
    EXPECT_NE(LineWith(second, R"({"key":"highscore","value":12})"), "");
}

}  // namespace
