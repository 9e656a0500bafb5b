// SHARE on the end panel and a recording opened by its file name, through the real
// game: the run is written into the desktop's download folder (named by date, score
// and version, never over a file there, said on the panel), plays back elsewhere with
// the same score, and a damaged or foreign file is refused; the player's progress is
// left as the run left it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "RunGame.h"
#include "platform/console/JsonWriter.h"

namespace {

using e2e::LineWith;
using e2e::Transcript;

namespace fs = std::filesystem;

// A clumsy bot's run that ends at the end panel, then SHARE.
constexpr const char* kEndTheRunAndShare =
    "until state playerAlive == false timeout 60\n"
    "until button PayGoldToContinue tappable timeout 3\n"
    "tap DoNotContinue\n"
    "frames 1\n"
    "state\n"
    "tap ShareLastRun\n"
    "frames 1\n"
    "ui\n";

std::string Top(const std::string& line, const std::string& field) {
    std::string value;
    console::FindTopLevelField(line, field, value);
    return value;
}

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ignored;
    for (fs::directory_iterator entry(folder, ignored), end; !ignored && entry != end; entry.increment(ignored)) {
        files.push_back(entry->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A home folder whose desktop keeps downloads in "Boat Downloads", and the
// environment that says so (XDG_DATA_HOME too, so that nothing reaches the tester's
// own data folder).
struct Desktop {
    e2e::TempDataDir root;
    fs::path home = root.path() / "home";
    fs::path config = root.path() / "config";
    fs::path downloads = home / "Boat Downloads";

    explicit Desktop(bool namesDownloads = true) {
        fs::create_directories(config);
        fs::create_directories(home);
        if (namesDownloads) {
            std::ofstream(config / "user-dirs.dirs") << "# written by the desktop\n"
                                                        "XDG_DOWNLOAD_DIR=\"$HOME/Boat Downloads\"\n";
        }
    }
    std::vector<std::string> Environment() const {
        return {"HOME=" + home.string(), "XDG_CONFIG_HOME=" + config.string(),
                "XDG_DATA_HOME=" + (root.path() / "data-home").string()};
    }
};

std::vector<std::string> InARun(const e2e::TempDataDir& data) {
    return {"--headless", "--seed", "14",    "--data-dir",     data.path().string(),
            "--scene",    "1",      "--set", "consentAsked=1", "--autoplay=clumsy"};
}

const std::regex kSharedName(R"(parry-pirate-\d{4}-\d{2}-\d{2}-score-(\d+)-v[0-9A-Za-z.+_-]+(-\d+)?\.rec)");

TEST(Share, WritesTheRunIntoTheDownloadFolderSaysWhereAndPlaysBackElsewhereWithItsScore) {
    const Desktop desktop;
    e2e::TempDataDir data;
    // Shared twice: the second file stands beside the first, which stays as it was.
    const auto played = e2e::RunGameWithEnvironment(
        InARun(data), desktop.Environment(),
        std::string(kEndTheRunAndShare) + "tap ShareLastRun\nframes 1\nstored gamesplayed\nstored highscore\n");
    ASSERT_EQ(played.exitCode, 0) << Transcript(played);
    const std::string ended = LineWith(played, R"("replayShowing":)");
    const std::string score = Top(ended, "score");
    ASSERT_NE(score, "") << Transcript(played);

    std::vector<fs::path> shared = FilesIn(desktop.downloads);
    ASSERT_EQ(shared.size(), 2u) << Transcript(played);
    // The first share's name is the shorter.
    if (shared[0].filename().string().size() > shared[1].filename().string().size()) std::swap(shared[0], shared[1]);
    std::smatch name;
    const std::string first = shared[0].filename().string();
    ASSERT_TRUE(std::regex_match(first, name, kSharedName)) << first;
    EXPECT_EQ(name[1].str(), score) << first;
    EXPECT_EQ(name[2].str(), "") << first;
    EXPECT_EQ(shared[1].filename().string(), first.substr(0, first.size() - 4) + "-2.rec");
    EXPECT_EQ(Contents(shared[0]), Contents(shared[1]));

    // The panel says where it went, folder and file.
    const std::string ui = LineWith(played, R"("name":"ShareNote")");
    EXPECT_NE(ui.find("Saved in " + desktop.downloads.string() + "\\n" + first), std::string::npos) << ui;
    EXPECT_NE(played.errors.find("the run was shared as " + shared[0].string()), std::string::npos) << played.errors;

    // On another machine's empty data folder, opened by its name alone, it plays the
    // same run; nothing of it reaches a progress file there.
    const Desktop elsewhere(false);
    const auto replayed = e2e::RunGameWithEnvironment({"--headless", shared[0].string()}, elsewhere.Environment());
    ASSERT_EQ(replayed.exitCode, 0) << Transcript(replayed);
    const std::string result = e2e::ObjectText(LineWith(replayed, R"({"replay":)"), "replay");
    EXPECT_EQ(Top(result, "score"), score) << result;
    EXPECT_EQ(Top(result, "kills"), score) << result;
    EXPECT_EQ(Top(result, "stateHash"), Top(ended, "stateHash")) << result;
    EXPECT_EQ(Top(result, "matched"), "true") << result;
    EXPECT_FALSE(fs::exists(elsewhere.root.path() / "data-home")) << "the replay made a data folder";

    // The player's own progress is what the run left.
    const auto after =
        e2e::RunGame({"--headless", "--data-dir", data.path().string()}, "stored gamesplayed\nstored highscore\n");
    EXPECT_NE(LineWith(after, R"({"key":"gamesplayed","value":1,)"), "") << Transcript(after);
    EXPECT_NE(LineWith(after, R"({"key":"highscore","value":)" + score + ","), "") << Transcript(after);
}

// A voyage of the day, shared, plays back on its own day whatever day it is opened on.
TEST(Share, ASharedVoyageOfTheDayPlaysBackWithItsDay) {
    const Desktop desktop;
    e2e::TempDataDir data;
    const auto played =
        e2e::RunGameWithEnvironment({"--headless", "--seed", "3", "--day", "2027-01-02", "--data-dir",
                                     data.path().string(), "--set", "consentAsked=1", "--set", "tutorialComplete=1"},
                                    desktop.Environment(),
                                    "until button PlayDailyVoyage tappable timeout 5\n"
                                    "tap PlayDailyVoyage\n"
                                    "until state scene == 1 timeout 10\n" +
                                        std::string(kEndTheRunAndShare));
    ASSERT_EQ(played.exitCode, 0) << Transcript(played);
    const std::string ended = LineWith(played, R"("replayShowing":)");
    ASSERT_EQ(Top(ended, "dailyVoyage"), "2027-01-02") << ended;
    const std::vector<fs::path> shared = FilesIn(desktop.downloads);
    ASSERT_EQ(shared.size(), 1u) << Transcript(played);

    const auto replayed = e2e::RunGameWithEnvironment({"--headless", shared[0].string()}, Desktop(false).Environment());
    ASSERT_EQ(replayed.exitCode, 0) << Transcript(replayed);
    const std::string result = e2e::ObjectText(LineWith(replayed, R"({"replay":)"), "replay");
    EXPECT_EQ(Top(result, "dailyVoyage"), "2027-01-02") << result;
    EXPECT_EQ(Top(result, "score"), Top(ended, "score")) << result;
    EXPECT_EQ(Top(result, "matched"), "true") << result;
}

TEST(Share, WithoutADownloadFolderWritesIntoTheDataFolder) {
    const Desktop desktop(false);
    e2e::TempDataDir data;
    const auto played = e2e::RunGameWithEnvironment(InARun(data), desktop.Environment(), kEndTheRunAndShare);
    ASSERT_EQ(played.exitCode, 0) << Transcript(played);
    std::vector<fs::path> shared;
    for (const fs::path& file : FilesIn(data.path())) {
        if (std::regex_match(file.filename().string(), kSharedName)) shared.push_back(file);
    }
    ASSERT_EQ(shared.size(), 1u) << Transcript(played);
    EXPECT_NE(LineWith(played, "Saved in " + data.path().string() + "\\n"), "") << Transcript(played);
}

// A whole session's recording holds its tap on SHARE: playing it back writes nothing.
TEST(Share, AReplayOfASessionThatSharedWritesNothing) {
    const Desktop desktop;
    e2e::TempDataDir data;
    const fs::path session = data.path() / "session.rec";
    std::vector<std::string> arguments = InARun(data);
    arguments.insert(arguments.end(), {"--record", session.string()});
    const auto played = e2e::RunGameWithEnvironment(arguments, desktop.Environment(), kEndTheRunAndShare);
    ASSERT_EQ(played.exitCode, 0) << Transcript(played);
    ASSERT_EQ(FilesIn(desktop.downloads).size(), 1u) << Transcript(played);
    ASSERT_NE(Contents(session).find(" tap ShareLastRun"), std::string::npos);

    const auto replayed = e2e::RunGameWithEnvironment({"--headless", session.string()}, desktop.Environment());
    ASSERT_EQ(replayed.exitCode, 0) << Transcript(replayed);
    EXPECT_EQ(FilesIn(desktop.downloads).size(), 1u) << Transcript(replayed);
}

TEST(Share, ADamagedOrForeignFileIsRefusedWithExitTwoAndAMessage) {
    const Desktop desktop;
    e2e::TempDataDir data;
    const auto played = e2e::RunGameWithEnvironment(InARun(data), desktop.Environment(), kEndTheRunAndShare);
    ASSERT_EQ(played.exitCode, 0) << Transcript(played);
    const std::vector<fs::path> shared = FilesIn(desktop.downloads);
    ASSERT_EQ(shared.size(), 1u) << Transcript(played);
    const std::string text = Contents(shared[0]);
    const auto replaced = [&text](const std::string& from, const std::string& to) {
        std::string changed = text;
        changed.replace(changed.find(from), from.size(), to);
        return changed;
    };
    const std::string version = text.substr(text.find("\nversion ") + 9,
                                            text.find('\n', text.find("\nversion ") + 1) - text.find("\nversion ") - 9);
    struct Case {
        const char* name;
        std::string contents;
        const char* says;
    };
    const Case cases[] = {
        {"another version", replaced("\nversion " + version + "\n", "\nversion 0.0.1-old\n"),
         "recorded by version 0.0.1-old of the game; this is version"},
        {"cut short", text.substr(0, text.size() / 2), "cannot be played"},
        {"an unknown event", replaced("\nend ", "\n5 jump\nend "), "cannot be played"},
        {"not a recording", "hello\n", "not a Parry Pirate recording"},
        {"too large", text + std::string(3u << 20, '#'), "larger than the 2 MB"},
    };
    for (const Case& row : cases) {
        const fs::path file = data.path() / "received.rec";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << row.contents;
        const auto refused = e2e::RunGameWithEnvironment({"--headless", file.string()}, desktop.Environment());
        EXPECT_EQ(refused.exitCode, 2) << row.name << "\n" << Transcript(refused);
        EXPECT_NE(refused.errors.find(row.says), std::string::npos) << row.name << "\n" << refused.errors;
        EXPECT_EQ(LineWith(refused, R"({"replay":)"), "") << row.name << ": nothing is played";
    }
    // A file that is not there, and two at once.
    const auto missing = e2e::RunGame({"--headless", (data.path() / "none.rec").string()});
    EXPECT_EQ(missing.exitCode, 2) << Transcript(missing);
    EXPECT_NE(missing.errors.find("cannot read the recording"), std::string::npos) << missing.errors;
    const auto two = e2e::RunGame({"--headless", shared[0].string(), shared[0].string()});
    EXPECT_EQ(two.exitCode, 2) << Transcript(two);
    EXPECT_NE(two.errors.find("one recording at a time"), std::string::npos) << two.errors;
}

}  // namespace
