// WATCH LAST RUN inside a scripted or console session of the real game: the replay
// shows in the session (state says so, the console goes on answering), it comes back
// to the end panel it was started from when the replay ends or Escape stops it, the
// script's later lines run, and the player's saved progress is as the run left it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "RunGame.h"
#include "platform/console/JsonWriter.h"
#include "support/NamedRows.h"

namespace {

using e2e::LineWith;
using e2e::Transcript;
using testsupport::PrintTo;

namespace fs = std::filesystem;

// A clumsy bot's run, straight into the game scene, that ends with 8 kills and 6 gold
// after some 13 seconds; the session's options, the end of the run and its end panel.
std::vector<std::string> InARun(const e2e::TempDataDir& data, std::vector<std::string> more = {}) {
    std::vector<std::string> arguments{"--seed", "14",    "--data-dir",     data.path().string(), "--scene",
                                       "1",      "--set", "consentAsked=1", "--autoplay=clumsy"};
    arguments.insert(arguments.begin(), more.begin(), more.end());
    return arguments;
}
constexpr const char* kEndTheRun =
    "until state playerAlive == false timeout 60\n"
    "until button PayGoldToContinue tappable timeout 3\n"
    "tap DoNotContinue\n"
    "frames 1\n";
constexpr int kScore = 8;
constexpr int kGold = 6;

std::string Top(const std::string& line, const std::string& field) {
    std::string value;
    console::FindTopLevelField(line, field, value);
    return value;
}

std::string InReplay(const std::string& line, const std::string& field) {
    std::string value;
    console::FindTopLevelField(e2e::ObjectText(line, "replay"), field, value);
    return value;
}

// Every output line with `fragment`, in order.
std::vector<std::string> LinesWith(const e2e::GameRun& run, const std::string& fragment) {
    std::vector<std::string> found;
    for (const std::string& line : run.lines) {
        if (line.find(fragment) != std::string::npos) found.push_back(line);
    }
    return found;
}

struct EndRow {
    const char* name;
    const char* watching;  // from the first frame of the replay until it is over
    bool stoppedByEscape;
    const char* then;  // a later line of the script, from the end panel
};

class WatchLastRunInAScript : public testing::TestWithParam<EndRow> {};

TEST_P(WatchLastRunInAScript, ShowsTheReplayInTheSessionAndComesBackToTheEndPanel) {
    const EndRow& row = GetParam();
    e2e::TempDataDir data;
    std::vector<std::string> arguments = InARun(data, {"--headless"});
    const std::string script = std::string(kEndTheRun) +
                               "state\n"
                               "tap WatchLastRun\n"
                               "frames 1\n"
                               "expect text ReplayLabel == \"REPLAY\"\n"
                               "state\n" +
                               row.watching +
                               "expect button Retry tappable\n"
                               "expect button BackToMainMenu tappable\n"
                               "ui\n"
                               "state\n"
                               "stored gamesplayed\n"
                               "stored gold\n"
                               "stored highscore\n" +
                               row.then;
    const auto played = e2e::RunGame(arguments, script);
    ASSERT_EQ(played.exitCode, 0) << Transcript(played);

    const std::vector<std::string> states = LinesWith(played, R"("replayShowing":)");
    ASSERT_EQ(states.size(), 3u) << Transcript(played);
    const std::string& ended = states[0];
    const std::string& replay = states[1];
    const std::string& back = states[2];
    EXPECT_EQ(Top(ended, "replayShowing"), "false");
    EXPECT_EQ(Top(ended, "score"), std::to_string(kScore)) << ended;
    EXPECT_EQ(Top(replay, "replayShowing"), "true") << replay;
    EXPECT_EQ(Top(replay, "playerAlive"), "true") << "the replay starts where the run did: " << replay;
    EXPECT_EQ(Top(replay, "score"), "0") << replay;

    // Back on the panel it was started from, as it was.
    EXPECT_EQ(Top(back, "replayShowing"), "false") << back;
    EXPECT_EQ(Top(back, "scene"), "1") << back;
    EXPECT_EQ(Top(back, "stateHash"), Top(ended, "stateHash")) << back;
    EXPECT_EQ(Top(back, "score"), std::to_string(kScore)) << back;
    const std::string ui = LineWith(played, R"({"scene":1,"buttons":)");
    EXPECT_NE(ui.find(R"({"name":"Retry","label":"AGAIN","interactable":true})"), std::string::npos) << ui;
    EXPECT_NE(ui.find(R"({"name":"BackToMainMenu","label":"MENU","interactable":true})"), std::string::npos) << ui;
    EXPECT_EQ(ui.find("ReplayLabel"), std::string::npos) << "the replay's banner went with it: " << ui;

    // The replay's line, as a script's session has always printed it.
    const std::string result = LineWith(played, R"({"replay":)");
    ASSERT_NE(result, "") << Transcript(played);
    EXPECT_EQ(InReplay(result, "matched"), "true") << result;
    if (row.stoppedByEscape) {
        EXPECT_EQ(InReplay(result, "stopped"), "true") << result;
        EXPECT_LT(std::stoi(InReplay(result, "frames")), std::stoi(Top(ended, "frame"))) << result;
    } else {
        EXPECT_EQ(InReplay(result, "stopped"), "") << result;
        EXPECT_EQ(InReplay(result, "score"), std::to_string(kScore)) << result;
        EXPECT_EQ(InReplay(result, "stateHash"), Top(ended, "stateHash")) << result;
    }

    // Watching wrote nothing: the replay plays from its own copy of the progress.
    EXPECT_NE(LineWith(played, R"({"key":"gamesplayed","value":1,"saved":true})"), "") << Transcript(played);
    EXPECT_NE(LineWith(played, R"({"key":"gold","value":)" + std::to_string(kGold) + ","), "") << Transcript(played);
    EXPECT_NE(LineWith(played, R"({"key":"highscore","value":)" + std::to_string(kScore) + ","), "")
        << Transcript(played);
    // ...and the script's later lines ran.
    EXPECT_EQ(played.lines.back().rfind(R"({"until":true,)", 0), 0u) << Transcript(played);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, WatchLastRunInAScript,
    testing::Values(EndRow{"PlayedToItsEnd", "until state replayShowing == false timeout 60\n", false,
                           "tap Retry\nuntil state playerAlive == true timeout 5\n"},
                    EndRow{"StoppedByEscape", "frames 120\nkey Escape\nframes 1\nexpect state replayShowing == false\n",
                           true, "tap BackToMainMenu\nuntil state scene == 0 timeout 5\n"},
                    EndRow{"StoppedByBackspace",
                           "frames 120\nkey Backspace\nframes 1\nexpect state replayShowing == false\n", true,
                           "tap BackToMainMenu\nuntil state scene == 0 timeout 5\n"},
                    EndRow{"StoppedByAGamepadsB",
                           "frames 120\nkey GamepadB\nframes 1\nexpect state replayShowing == false\n", true,
                           "tap BackToMainMenu\nuntil state scene == 0 timeout 5\n"}),
    testsupport::RowName{});

TEST(WatchLastRun, TheConsoleGoesOnAnsweringWhileTheReplayShowsAndRefusesWhatWouldChangeIt) {
    e2e::TempDataDir data;
    const auto played = e2e::RunConsole(InARun(data, {"--headless"}), std::string(kEndTheRun) +
                                                                          "tap WatchLastRun\n"
                                                                          "frames 30\n"
                                                                          "ui\n"
                                                                          "tap Retry\n"
                                                                          "key X\n"
                                                                          "ad fill\n"
                                                                          "wait 0.5\n"
                                                                          "expect state replayShowing == true\n"
                                                                          "key Escape\n"
                                                                          "frames 1\n"
                                                                          "expect state replayShowing == false\n"
                                                                          "stored gamesplayed\n"
                                                                          "tap Retry\n"
                                                                          "until state playerAlive == true\n");
    EXPECT_EQ(played.exitCode, 1) << "the refused commands count as failures: " << Transcript(played);
    const std::vector<std::string> refused = LinesWith(played, "a replay is showing");
    ASSERT_EQ(refused.size(), 3u) << Transcript(played);
    EXPECT_NE(refused[0].find(R"("command":"tap Retry")"), std::string::npos) << refused[0];
    EXPECT_NE(refused[1].find(R"("command":"key X")"), std::string::npos) << refused[1];
    EXPECT_NE(refused[2].find(R"("command":"ad fill")"), std::string::npos) << refused[2];

    // What is on show is the replay: its run, with its banner.
    const std::string ui = LineWith(played, R"({"scene":1,"buttons":)");
    EXPECT_NE(ui.find(R"({"name":"ReplayLabel","text":"REPLAY"})"), std::string::npos) << ui;
    EXPECT_NE(ui.find(R"("name":"AttackButton")"), std::string::npos) << ui;
    // Real time goes on while the replay shows.
    EXPECT_NE(LineWith(played, R"({"waited":0.5,"frames":30})"), "") << Transcript(played);

    const std::string result = LineWith(played, R"({"replay":)");
    EXPECT_EQ(InReplay(result, "stopped"), "true") << result;
    EXPECT_EQ(InReplay(result, "matched"), "true") << "nothing refused reached the replay: " << result;
    EXPECT_NE(LineWith(played, R"({"key":"gamesplayed","value":1,"saved":true})"), "") << Transcript(played);
    EXPECT_EQ(played.lines.back().rfind(R"({"until":true,)", 0), 0u) << Transcript(played);
}

// The player's progress on disk after a session that watched its run, read by the
// next launch, is what the run left: the same as after a session that did not watch.
TEST(WatchLastRun, LeavesTheSavedProgressOnDiskAsTheRunLeftIt) {
    const std::string readBack = "stored gamesplayed\nstored gold\nstored highscore\nstored totalskeletonkilled\n";
    std::vector<std::string> progress[2];
    for (const bool watch : {false, true}) {
        e2e::TempDataDir data;
        const auto played =
            e2e::RunGame(InARun(data, {"--headless"}),
                         std::string(kEndTheRun) + (watch ? "tap WatchLastRun\nframes 1\n"
                                                            "until state replayShowing == false timeout 60\n"
                                                          : ""));
        ASSERT_EQ(played.exitCode, 0) << Transcript(played);
        ASSERT_EQ(LineWith(played, R"({"replay":)").empty(), !watch) << Transcript(played);
        const auto next = e2e::RunGame(e2e::HeadlessLaunch(data, 1), readBack);
        ASSERT_EQ(next.exitCode, 0) << Transcript(next);
        progress[watch] = next.lines;
    }
    EXPECT_EQ(progress[1], progress[0]);
    ASSERT_EQ(progress[0].size(), 4u);
    EXPECT_EQ(progress[0][1], R"({"key":"gold","value":)" + std::to_string(kGold) + R"(,"saved":true})");
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Drawn offscreen: the end panel after the replay is the picture it was before, drawn
// whole (nothing of the replay's last frame is left on it), after the replay ends and
// after Escape stops it.
TEST(WatchLastRun, TheEndPanelComesBackDrawnAsItWas) {
    e2e::TempDataDir data;
    const fs::path shots = data.path() / "shots";
    fs::create_directories(shots);
    const auto shot = [&](const char* name) { return "screenshot " + (shots / name).string() + "\n"; };
    const auto played = e2e::RunGameWithoutDisplay(
        InARun(data, {"--offscreen", "--size", "270x480"}),
        std::string(kEndTheRun) + "frames 30\n" + shot("before.png") + "tap WatchLastRun\nframes 60\n" +
            shot("replay.png") + "until state replayShowing == false timeout 60\n" + shot("ended.png") +
            "tap WatchLastRun\nframes 60\nkey Escape\nframes 1\n" + shot("escaped.png"));
    ASSERT_EQ(played.exitCode, 0) << Transcript(played);
    const std::string before = ReadBytes(shots / "before.png");
    ASSERT_FALSE(before.empty());
    EXPECT_NE(ReadBytes(shots / "replay.png"), before) << "the replay was not shown";
    EXPECT_EQ(ReadBytes(shots / "ended.png"), before) << "after the replay's end";
    EXPECT_EQ(ReadBytes(shots / "escaped.png"), before) << "after Escape";
}

}  // namespace
