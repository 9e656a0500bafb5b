#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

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
    EXPECT_NE(LineWith(run, R"({"key":"gold","value":77,"saved":true})"), "");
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
        {{"--controller", "sideways"}, "--controller needs main or backup"},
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
    EXPECT_NE(LineWith(second, R"({"key":"highscore","value":12,"saved":true})"), "");
}

TEST(Display, OffscreenRunsDrawAndSaveScreenshotsWithoutADisplay) {
    e2e::TempDataDir data;
    const auto shot = data.path() / "menu.png";
    const auto run = e2e::RunGameWithoutDisplay(
        {"--offscreen", "--size", "360x640", "--data-dir", data.path().string()},
        "frames 3\nscreenshot " + shot.string() + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::ifstream png(shot, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    const auto bigEndian = [&bytes](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    EXPECT_EQ(bigEndian(16), 360) << "width from the header chunk";
    EXPECT_EQ(bigEndian(20), 640) << "height from the header chunk";
}

TEST(Display, TheSameSeedDrawsTheSameFrameByteForByte) {
    // Offscreen frames are what golden-image checks compare: a run must not draw
    // anything that its seed and the fixed step do not decide.
    const auto shoot = [](const e2e::TempDataDir& data) {
        const auto shot = data.path() / "run.png";
        const auto run = e2e::RunGameWithoutDisplay(
            {"--offscreen", "--seed", "5", "--size", "270x480", "--data-dir", data.path().string(), "--set",
             "consentAsked=1", "--scene", "1"},
            "frames 150\nscreenshot " + shot.string() + "\n");
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        std::ifstream png(shot, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    };
    e2e::TempDataDir first;
    e2e::TempDataDir second;
    const std::string a = shoot(first);
    const std::string b = shoot(second);
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "two runs of seed 5 drew different frames";
}

TEST(Display, AWindowedRunWithoutADisplayNamesTheWaysOut) {
    e2e::TempDataDir data;
    const auto run = e2e::RunGameWithoutDisplay({"--data-dir", data.path().string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("--headless"), std::string::npos) << run.errors;
}

TEST(Display, HeadlessRunsCannotTakeScreenshots) {
    e2e::TempDataDir data;
    const auto run = RunGame({"--headless", "--data-dir", data.path().string()},
                             "screenshot " + (data.path() / "x.png").string() + "\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(LineWith(run, "use --offscreen"), "") << (run.lines.empty() ? "" : run.lines[0]);
}

}  // namespace
