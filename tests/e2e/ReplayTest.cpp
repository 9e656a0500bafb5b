// Recording sessions and playing them back through the real binary: bot runs at each
// skill, scripted runs with taps, edited, foreign and cut files, the player's own
// progress, the console's recordings and the runs kept for WATCH LAST RUN.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "RunGame.h"
#include "platform/console/JsonWriter.h"
#include "support/NamedRows.h"
#include "support/ScopedEnvironment.h"

namespace {

using e2e::LineWith;
using e2e::ObjectText;
using e2e::RunGame;
using e2e::Transcript;
using testsupport::PrintTo;

namespace fs = std::filesystem;

// `field` of the object under `group` in a JSON line, as raw text; empty if absent.
std::string Field(const std::string& line, const std::string& group, const std::string& field) {
    std::string value;
    // FindTopLevelField does not look inside nested objects, so ObjectText first cuts out the
    // object under `group`.
    if (!console::FindTopLevelField(ObjectText(line, group), field, value)) return {};
    return value;
}

// An absent field gives -1, which no real count would be. Text that does not start with a number
// makes std::stoi throw and so fails the test.
int Number(const std::string& line, const std::string& group, const std::string& field) {
    const std::string value = Field(line, group, field);
    return value.empty() ? -1 : std::stoi(value);
}

// Binary mode keeps the bytes as they are, which matters to the tests that cut a file at an exact
// byte. A file that cannot be opened reads as an empty string.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, so the file is flushed and closed when the statement ends, before a
// game is started to read it. An existing file is overwritten.
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A closing newline adds no empty entry: "a\nb\n" gives two lines. That is why `lines.back()` is a
// recording's `end` line in the tests below.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// Puts back the newlines that Lines took off, the last one included. Without that last one an
// edited recording would be refused as truncated instead of being played.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// No data folder or seed is passed: the game refuses those flags together with --replay, as a test
// below checks.
e2e::GameRun Replay(const fs::path& recording) { return RunGame({"--headless", "--replay", recording.string()}); }

// Straight into a run, as the menu's play button would open it, with the player dead
// and the death panel's buttons up.
std::vector<std::string> InARun(const e2e::TempDataDir& data, const std::string& seed) {
    // Callers append their own bot and recording flags to this list. The seed is text because it
    // goes onto the command line unchanged.
    return {"--headless", "--seed", seed,    "--data-dir",    data.path().string(),
            "--scene",    "1",      "--set", "consentAsked=1"};
}
// The script sends no keys itself, so the caller has to add a bot that loses within the time
// limit. Waiting for the PayGoldToContinue button makes sure the death panel takes taps before
// DoNotContinue is tapped, and one frame is run after that tap.
constexpr const char* kDieAndEndTheRun =
    "until state playerAlive == false timeout 60\n"
    "until button PayGoldToContinue tappable timeout 3\n"
    "tap DoNotContinue\n"
    "frames 1\n";

// `name` becomes the end of the test's name, `skill` the value of --autoplay, and `seed` fixes the
// run so that a failure can be repeated.
struct SkillRow {
    const char* name;
    const char* skill;
    const char* seed;
};

class BotRunReplay : public ::testing::TestWithParam<SkillRow> {};

// Two separate processes take part: the first plays and records, the second gets nothing but the
// recording. Whatever the second reports therefore comes from the file and from playing it again.
TEST_P(BotRunReplay, EndsWithTheSameScoreKillsGoldAndHashAndEveryHashOnTheWayMatches) {
    e2e::TempDataDir data;
    const fs::path recording = data.path() / "run.rec";
    const auto played = RunGame({"--headless", std::string("--autoplay=") + GetParam().skill, "--seed", GetParam().seed,
                                 "--data-dir", data.path().string(), "--record", recording.string()});
    ASSERT_EQ(played.exitCode, 0) << Transcript(played);
    const std::string summary = LineWith(played, R"({"autoplay":)");
    // With an empty summary each Number taken from it would be -1, and the failures below would
    // hide the real cause.
    ASSERT_NE(summary, "") << Transcript(played);

    const auto replayed = Replay(recording);
    const std::string result = LineWith(replayed, R"({"replay":)");
    SCOPED_TRACE(summary + "\n" + result);
    ASSERT_EQ(replayed.exitCode, 0) << Transcript(replayed);
    EXPECT_EQ(Field(result, "replay", "matched"), "true");
    EXPECT_EQ(Number(result, "replay", "frames"), Number(summary, "autoplay", "frames"));
    EXPECT_EQ(Number(result, "replay", "score"), Number(summary, "autoplay", "score"));
    EXPECT_EQ(Number(result, "replay", "gold"), Number(summary, "autoplay", "gold"));
    // The bot's summary counts kills by tag while the replay's line has one total, so the tags are
    // added up here. A tag absent from the summary would add -1, so the sum needs all six to be
    // there, and a new kind of enemy needs its tag in this list.
    int kills = 0;
    for (const char* tag : {"Enemy", "Projectile1", "Projectile2", "ShieldEnemy", "FleshDemon", "Shark"}) {
        kills += Number(summary, "killed", tag);
    }
    EXPECT_EQ(Number(result, "replay", "kills"), kills);
    // Asks for at least one checked hash in every 60 frames: a replay of 150 frames must have
    // checked two or more. Without this a replay that compared nothing could still say it matched.
    EXPECT_GE(Number(result, "replay", "hashesChecked"), Number(result, "replay", "frames") / 60);

    // The final hash is the one the recording closes with.
    const std::vector<std::string> lines = Lines(ReadText(recording));
    // Calling back() on an empty vector is undefined, so an unreadable recording has to stop the
    // test here.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("end " + Field(result, "replay", "frames") + " " + Field(result, "replay", "stateHash"), lines.back());
}

// The lambda turns each row's `name` into the test's suffix, so a failure names the skill and not
// just an index.
INSTANTIATE_TEST_SUITE_P(EachSkill, BotRunReplay,
                         ::testing::Values(SkillRow{"perfect", "perfect", "5"}, SkillRow{"good", "good", "6"},
                                           SkillRow{"fair", "fair", "7"}, SkillRow{"clumsy", "clumsy", "8"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A session with keys and taps: the clumsy bot loses, the script ends the run.
fs::path RecordEndedRun(const e2e::TempDataDir& data) {
    // Shared by the tests that spoil a good recording. Its file holds both key events from the bot
    // and the tap on DoNotContinue, which the edits below look for. The run uses the caller's data
    // folder, so the game's own files land there too.
    const fs::path recording = data.path() / "ended.rec";
    std::vector<std::string> arguments = InARun(data, "2");
    arguments.insert(arguments.end(), {"--autoplay=clumsy", "--record", recording.string()});
    const auto run = RunGame(arguments, std::string(kDieAndEndTheRun) + "frames 30\n");
    // ASSERT_EQ needs a function that returns void, so a failed run is noted here and the path is
    // returned all the same.
    EXPECT_EQ(run.exitCode, 0) << Transcript(run);
    return recording;
}

// One edit of a recording and the difference it must cause. `find` picks the line, then `replace`
// is searched for from the start of that line, and only one byte at that place gives way to
// `with`. So "DoNotContinue" with "d" turns the name into "doNotContinue".
struct EditRow {
    const char* name;
    const char* find;     // the first event line containing this...
    const char* replace;  // ...gets this one byte changed
    const char* with;
    bool atNextHash;  // the difference shows at the next hash, not at once
    // A part of the `difference` text in the replay's result, not the whole of it.
    const char* difference;
};

class OneByteEdit : public ::testing::TestWithParam<EditRow> {};

// An edited recording is still well formed, so it is played and ends with exit code 1 for a
// mismatch. Code 2 is for files that are refused before playing.
TEST_P(OneByteEdit, MakesTheReplayNameTheFirstFrameWhereItDiffers) {
    e2e::TempDataDir data;
    const fs::path recording = RecordEndedRun(data);
    std::vector<std::string> lines = Lines(ReadText(recording));
    const EditRow& edit = GetParam();
    // Stays 0 if no event line matches, which the assertion after the loop turns into a clear
    // failure.
    std::uint64_t frame = 0;
    for (std::string& line : lines) {
        const auto at = line.find(edit.find);
        // Event lines start with their frame number and header lines with a word, so the digit
        // test keeps the edit out of the header. The cast is needed because std::isdigit is
        // undefined for negative char values.
        if (at == std::string::npos || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
        // std::stoull stops at the first character that is not a digit, so "137 key X" gives 137.
        frame = std::stoull(line);
        line.replace(line.find(edit.replace), 1, edit.with);
        break;
    }
    ASSERT_NE(frame, 0u) << "no line with " << edit.find;
    const fs::path edited = data.path() / "edited.rec";
    WriteText(edited, Joined(lines));

    const auto replayed = Replay(edited);
    const std::string result = LineWith(replayed, R"({"replay":)");
    EXPECT_EQ(replayed.exitCode, 1) << Transcript(replayed);
    EXPECT_EQ(Field(result, "replay", "matched"), "false") << result;
    // Rounds up to the next multiple of 60, where the state hash is compared. An edit in frame 130
    // shows at (130 + 59) / 60 * 60 = 180, while one in frame 120 shows at 120 itself.
    const std::uint64_t expected = edit.atNextHash ? (frame + 59) / 60 * 60 : frame;
    EXPECT_EQ(Field(result, "replay", "firstDifferentFrame"), std::to_string(expected)) << result;
    EXPECT_NE(Field(result, "replay", "difference").find(edit.difference), std::string::npos) << result;
}

// Swapping one key for another leaves valid input, so only the changed state gives it away, at the
// next hash. A tap on a name that no button has fails in the very frame it is due.
INSTANTIATE_TEST_SUITE_P(InputLines, OneByteEdit,
                         ::testing::Values(EditRow{"attack_becomes_parry", " key X", "X", "Z", true, "state hash"},
                                           EditRow{"tapped_control_renamed", " tap DoNotContinue", "DoNotContinue", "d",
                                                   false, "no switched-on button named doNotContinue"}),
                         [](const auto& info) { return std::string(info.param.name); });

// `spoil` is a plain function pointer, so a row can use a lambda without captures or a named
// function such as EndingAtTwoBillion. `message` is a part of the error text that must be
// reported.
struct RefusalRow {
    const char* name;
    // Makes the bad file from the good one.
    std::string (*spoil)(const std::string& good);
    const char* message;
};

class RefusedRecording : public ::testing::TestWithParam<RefusalRow> {};

// A refusal shows in three ways: exit code 2, no output lines at all, and the reason among the
// errors. Checking the reason matters because a file could otherwise be refused for something
// other than the damage the row describes.
TEST_P(RefusedRecording, IsNotPlayedAndExitsWithTwo) {
    e2e::TempDataDir data;
    const fs::path good = RecordEndedRun(data);
    const fs::path bad = data.path() / "bad.rec";
    WriteText(bad, GetParam().spoil(ReadText(good)));
    const auto replayed = Replay(bad);
    EXPECT_EQ(replayed.exitCode, 2) << Transcript(replayed);
    EXPECT_TRUE(replayed.lines.empty()) << "nothing is played: " << Transcript(replayed);
    EXPECT_NE(replayed.errors.find(GetParam().message), std::string::npos) << replayed.errors;
}

// Works on its own copy of the text. If `what` is not found the text comes back unchanged; a
// refusal row then plays a good recording and fails, so a change in the file format does not go
// unnoticed.
std::string ReplaceFirst(std::string text, const std::string& what, const std::string& with) {
    const auto at = text.find(what);
    return at == std::string::npos ? text : text.replace(at, what.size(), with);
}

// A good recording edited to end two billion frames on: a replay of it would run for
// many minutes of full CPU, and a window watching it would freeze.
std::string EndingAtTwoBillion(const std::string& good) {
    // The last "\nend " is the closing line, and `end + 5` is where its frame count starts. The
    // space found from there sits before the hash, so "\nend 241 abc\n" becomes "\nend 2000000000
    // abc\n" with hash and newline kept.
    const auto end = good.rfind("\nend ");
    const auto hash = good.find(' ', end + 5);
    return good.substr(0, end) + "\nend 2000000000" + good.substr(hash);
}

// The three cuts test different places: in the middle, just before the last newline, and just
// before the `end` line. The last of these leaves a file of whole lines, so the missing `end` line
// is the only sign that it was cut. The out-of-order row puts an event for frame 999999 ahead of
// the real ones, which makes the next event go back in time.
INSTANTIATE_TEST_SUITE_P(
    BadFiles, RefusedRecording,
    ::testing::Values(
        RefusalRow{"another_version",
                   [](const std::string& good) { return ReplaceFirst(good, "\nversion ", "\nversion 0.0.0-"); },
                   "recorded by version 0.0.0-"},
        RefusalRow{"another_format",
                   [](const std::string& good) { return ReplaceFirst(good, "recording 1\n", "recording 2\n"); },
                   "recording format 2"},
        RefusalRow{"cut_in_half", [](const std::string& good) { return good.substr(0, good.size() / 2); }, "truncated"},
        RefusalRow{"cut_before_the_last_newline",
                   [](const std::string& good) { return good.substr(0, good.size() - 1); }, "truncated"},
        RefusalRow{"cut_at_a_line_end", [](const std::string& good) { return good.substr(0, good.rfind("end ")); },
                   "truncated"},
        RefusalRow{"empty", [](const std::string&) { return std::string(); }, "truncated"},
        RefusalRow{"unknown_event", [](const std::string& good) { return ReplaceFirst(good, " key ", " jump "); },
                   "unknown event \"jump\""},
        RefusalRow{
            "frames_out_of_order",
            [](const std::string& good) { return ReplaceFirst(good, "\nwatch 1\n", "\nwatch 1\n999999 key X\n"); },
            "out of order"},
        RefusalRow{"damaged_end", [](const std::string& good) { return ReplaceFirst(good, "\nend ", "\nend x"); },
                   "the file is damaged"},
        RefusalRow{"end_two_billion_frames_on", EndingAtTwoBillion, "is past the 5184000 frames"},
        RefusalRow{"watched_from_two_billion_frames_on",
                   [](const std::string& good) { return ReplaceFirst(good, "\nwatch 1\n", "\nwatch 2000000000\n"); },
                   "watched from past its end"},
        RefusalRow{"not_a_recording", [](const std::string&) { return std::string("gold 5\n"); },
                   "not a Parry Pirate recording"}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing file is refused with the same exit code as a damaged one.
TEST(Replay, AMissingFileAndClashingFlagsAreRefused) {
    const auto missing = Replay("/nonexistent/run.rec");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.errors.find("cannot read the recording"), std::string::npos) << missing.errors;
    // There is no need for x.rec to exist: the message expected is the one about the flags, so the
    // clash has to be reported in place of a missing file.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--replay", "x.rec", "--seed", "3"},
          std::vector<std::string>{"--replay", "x.rec", "--set", "gold=5"},
          std::vector<std::string>{"--replay", "x.rec", "--data-dir", "/tmp"}}) {
        const auto run = RunGame(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.errors.find("cannot be used with --replay"), std::string::npos) << run.errors;
    }
    // The dependency runs the other way here: a flag that has a meaning only for a replay is
    // refused without one.
    const auto speed = RunGame({"--replay-speed", "2"});
    EXPECT_EQ(speed.exitCode, 2);
    EXPECT_NE(speed.errors.find("--replay-speed needs --replay FILE"), std::string::npos) << speed.errors;
}

// The answer typed at the console comes from outside the game, so a replay can repeat it only if
// the recording holds it. The test shows this both ways: with the answer the replay matches,
// without it the replay differs.
TEST(Replay, TheConsolesAnswersToTheAdvertNetworkAreRecordedAndPlayedInTheirFrames) {
    e2e::TempDataDir data;
    const fs::path recording = data.path() / "advert.rec";
    std::vector<std::string> arguments = InARun(data, "11");
    arguments.insert(arguments.end(),
                     {"--autoplay=clumsy", "--ad-fill", "1", "--ad-latency", "0.2", "--record", recording.string()});
    // The player dies, picks the reward video instead of ending the run, gets the reward by the
    // console's `ad reward`, closes the advert and the pause menu and plays on. The 300 frames at
    // the end give a difference time to show in the hashes.
    const auto played = RunGame(arguments,
                                "until state playerAlive == false timeout 60\n"
                                "until button Display_Reward_Video_Continue tappable timeout 5\n"
                                "tap Display_Reward_Video_Continue\n"
                                "frames 2\n"
                                "ad reward\n"
                                "frames 2\n"
                                "tap AdvertClose\n"
                                "until button AdvertClose gone timeout 2\n"
                                "until button closePauseMenu tappable timeout 2\n"
                                "tap closePauseMenu\n"
                                "frames 300\n");
    ASSERT_EQ(played.exitCode, 0) << Transcript(played);
    const std::string text = ReadText(recording);
    // This must stop the test if it fails, because the erase further down needs the line to be
    // there.
    ASSERT_NE(text.find(" ad reward\n"), std::string::npos) << text;
    // The fill and latency given on the command line are written into the recording, and Replay
    // passes neither of them again.
    EXPECT_NE(text.find("\nadverts 1 0.2 5\n"), std::string::npos) << text;

    const auto replayed = Replay(recording);
    EXPECT_EQ(replayed.exitCode, 0) << Transcript(replayed);
    EXPECT_EQ(Field(LineWith(replayed, R"({"replay":)"), "replay", "matched"), "true") << Transcript(replayed);

    // Without the answer the video is still on show when the recording closes it.
    const fs::path unanswered = data.path() / "unanswered.rec";
    std::vector<std::string> lines = Lines(text);
    // Erasing at end() would be undefined; the assertion on " ad reward" above guarantees that
    // find_if finds a line.
    lines.erase(std::find_if(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.find(" ad reward") != std::string::npos; }));
    WriteText(unanswered, Joined(lines));
    const auto differed = Replay(unanswered);
    // Exit code 1 and not 2: with the answer taken out the file is still a proper recording, so it
    // is played and only its outcome differs.
    EXPECT_EQ(differed.exitCode, 1) << Transcript(differed);
    EXPECT_EQ(Field(LineWith(differed, R"({"replay":)"), "replay", "matched"), "false") << Transcript(differed);
}

// The script's last command is an advert answer with no frame after it, so the answer falls at the
// very end of the recording. Such a file must still be accepted and match when it is played.
TEST(Replay, ASessionEndingRightAfterAnAdvertAnswerStillWritesARecordingThatPlays) {
    e2e::TempDataDir data;
    const fs::path recording = data.path() / "last.rec";
    std::vector<std::string> arguments = e2e::HeadlessLaunch(data, 12);
    arguments.insert(arguments.end(), {"--ad-latency", "30", "--record", recording.string()});
    const auto played = RunGame(arguments,
                                "frames 5\n"
                                "ad fill\n");
    ASSERT_EQ(played.exitCode, 0) << Transcript(played);

    const auto replayed = Replay(recording);
    // The recording is added to the failure text because the temporary folder is a poor place to
    // look for it afterwards.
    EXPECT_EQ(replayed.exitCode, 0) << Transcript(replayed) << ReadText(recording);
}

// Every file under `folder`, with its contents.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    // Keyed by full path, so comparing two snapshots shows changed, added and removed files,
    // whatever order the folder is walked in. Empty folders leave no trace in it.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files[entry.path().string()] = ReadText(entry.path());
    }
    return files;
}

// A replay cannot be given --data-dir, so the player's folder is moved through XDG_DATA_HOME
// instead, for the session and the replay alike. The recording goes to a second folder, which
// keeps `home` down to what the game itself stores.
TEST(Replay, LeavesThePlayersSavedProgressAsItWas) {
    e2e::TempDataDir home;
    e2e::TempDataDir elsewhere;
    // Has to stay a named variable that lives to the end of the test, so that both games are
    // started with the changed environment.
    const testsupport::ScopedEnvironment dataHome("XDG_DATA_HOME", home.path().c_str());
    const fs::path recording = elsewhere.path() / "mine.rec";
    // InARun is not used because it would add --data-dir, and the session would then not save to
    // the default folder that this test watches.
    const auto played = RunGame({"--headless", "--seed", "23", "--scene", "1", "--set", "consentAsked=1",
                                 "--autoplay=clumsy", "--record", recording.string()},
                                std::string(kDieAndEndTheRun) + "stored gamesplayed\n");
    ASSERT_EQ(played.exitCode, 0) << Transcript(played);
    // Proves that the session did save progress under this setup; otherwise an untouched folder
    // would say nothing about the replay.
    ASSERT_NE(LineWith(played, R"({"key":"gamesplayed","value":1,)"), "") << Transcript(played);
    const auto before = Snapshot(home.path());
    ASSERT_FALSE(before.empty());

    const auto replayed = Replay(recording);
    EXPECT_EQ(replayed.exitCode, 0) << Transcript(replayed);
    EXPECT_EQ(Field(LineWith(replayed, R"({"replay":)"), "replay", "matched"), "true") << Transcript(replayed);
    EXPECT_EQ(Snapshot(home.path()), before) << "the replay wrote to the player's data folder";
}

TEST(Replay, TheConsoleRecordsFromTheFrameItIsToldAndShowsTheStateHash) {
    e2e::TempDataDir data;
    const fs::path recording = data.path() / "scripted.rec";
    const std::string file = recording.string();
    std::vector<std::string> arguments = InARun(data, "4");
    arguments.push_back("--autoplay=good");
    // Seven commands that answer with one line each, which gives the indexes used below: 1 is the
    // first start, 3 the state, 4 the stop and 6 the refused start. The start on ".2" is accepted
    // because the first recording has been stopped; the one on ".3" comes while ".2" is still
    // running.
    const auto run = RunGame(arguments,
                             "frames 40\n"
                             "record start \"" +
                                 file +
                                 "\"\n"
                                 "frames 200\n"
                                 "state\n"
                                 "record stop\n"
                                 "record start \"" +
                                 file +
                                 ".2\"\n"
                                 "record start \"" +
                                 file + ".3\"\n");
    EXPECT_EQ(run.exitCode, 1) << "the second start fails";
    ASSERT_EQ(run.lines.size(), 7u) << Transcript(run);
    EXPECT_NE(run.lines[1].find(R"({"record":"start")"), std::string::npos) << run.lines[1];
    std::string hash;
    ASSERT_TRUE(console::FindTopLevelField(run.lines[3], "stateHash", hash)) << run.lines[3];
    EXPECT_EQ(hash.size(), 16u);
    EXPECT_NE(run.lines[4].find(R"({"record":"stop")"), std::string::npos) << run.lines[4];
    EXPECT_NE(run.lines[6].find("already running"), std::string::npos) << run.lines[6];
    // A session of its own, in which nothing was ever started, so the stop has nothing to end.
    const auto stopped = RunGame(arguments, "record stop\n");
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_NE(LineWith(stopped, "no recording is running"), "") << Transcript(stopped);

    // Frame 1 was the start's own, then 40 more: the viewer is shown from frame 42.
    const std::vector<std::string> lines = Lines(ReadText(recording));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "watch 42"), lines.end()) << ReadText(recording);
    // The count runs from the start of the session, not from `record start`: 1 + 40 + 200 = 241.
    // No frame passes between `state` and `record stop`, so the hash shown by the one is the hash
    // the file closes with.
    EXPECT_EQ(lines.back(), "end 241 " + hash);
    // Playing the file works although recording was switched on late, because it covers the
    // session from its first frame; the `watch` line only says where a viewer begins to see it.
    const auto replayed = Replay(recording);
    EXPECT_EQ(replayed.exitCode, 0) << Transcript(replayed);
    EXPECT_EQ(Field(LineWith(replayed, R"({"replay":)"), "replay", "stateHash"), hash);
}

TEST(Replay, TheLastTenEndedRunsAreKeptAndTheEndPanelPlaysTheLastAgain) {
    e2e::TempDataDir data;
    std::vector<std::string> arguments = InARun(data, "9");
    arguments.push_back("--autoplay=clumsy");
    std::string script;
    // Eleven runs are ended here and a twelfth after the loop, two more than are kept, so the
    // oldest two must have been removed.
    for (int run = 1; run <= 11; ++run) {
        script += kDieAndEndTheRun;
        // The fifth ended run asks for a rating; the player declines for good.
        if (run == 5) script += "until button RateNever tappable timeout 2\ntap RateNever\nframes 1\n";
        // Starts the next run within the same session, so the later runs do not begin at the
        // session's first frame.
        script += "tap Retry\nframes 2\n";
    }
    // The state is printed while the end panel is up and before the tap, so it describes the run's
    // end and can be held against the replay's result. The script then waits for the replay to
    // finish, as the session would otherwise end in the middle of it.
    script += std::string(kDieAndEndTheRun) +
              "state\ntap WatchLastRun\nframes 1\nuntil state replayShowing == false timeout 60\n";
    const auto played = RunGame(arguments, script);
    ASSERT_EQ(played.exitCode, 0) << Transcript(played);

    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(data.path() / "runs")) kept.push_back(entry.path().filename());
    // A directory is listed in no particular order. The numbers in the names are padded with
    // zeros, so sorting by name also sorts by run.
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), 10u);
    // Twelve runs with ten kept leave numbers 3 to 12.
    EXPECT_EQ(kept.front(), "run-000003.rec");
    EXPECT_EQ(kept.back(), "run-000012.rec");

    // The replay of the last run comes to the state the run ended in.
    const std::string state = LineWith(played, R"("stateHash":)");
    const std::string result = LineWith(played, R"({"replay":)");
    ASSERT_NE(result, "") << Transcript(played);
    EXPECT_EQ(Field(result, "replay", "matched"), "true") << result;
    std::string score;
    std::string hash;
    ASSERT_TRUE(console::FindTopLevelField(state, "score", score));
    ASSERT_TRUE(console::FindTopLevelField(state, "stateHash", hash));
    EXPECT_EQ(Field(result, "replay", "score"), score);
    EXPECT_EQ(Field(result, "replay", "stateHash"), hash);
    // ...and watching it starts where the run did, not at the session's start.
    const std::string last = ReadText(data.path() / "runs" / kept.back());
    // A failure prints just the first 400 characters, enough to show the header without the long
    // list of events.
    EXPECT_EQ(last.find("\nwatch 1\n"), std::string::npos) << last.substr(0, 400);
}

// WATCH LAST RUN when the newest kept recording cannot be played (here this run's
// own could not be written, and the one before was edited to run for two billion
// frames): it is refused with a message at once, nothing is played, and the end
// panel stays for the rest of the script.
TEST(Replay, WatchingALastRunThatCannotBePlayedRefusesItWithAMessage) {
    e2e::TempDataDir data;
    // The recording is made in the same data folder, so that session leaves a kept run of its own
    // under "runs" and the folder exists for the steps below.
    const std::string edited = EndingAtTwoBillion(ReadText(RecordEndedRun(data)));
    const fs::path runs = data.path() / "runs";
    // Removes the kept runs so that the edited file, number 41, is the newest one there.
    for (const auto& entry : fs::directory_iterator(runs)) fs::remove(entry.path());
    WriteText(runs / "run-000041.rec", edited);
    // A folder where this run's recording would be written first.
    fs::create_directories(runs / "run-000042.rec.partial");

    std::vector<std::string> arguments = InARun(data, "3");
    arguments.push_back("--autoplay=clumsy");
    // After the refused tap the script checks that no replay is on show and that Retry can still
    // be tapped, then uses it to start a new run. This proves that the panel still works, not just
    // that it is still drawn.
    const auto played = RunGame(arguments, std::string(kDieAndEndTheRun) +
                                               "tap WatchLastRun\nframes 1\n"
                                               "expect state replayShowing == false\n"
                                               "expect button Retry tappable\n"
                                               "tap Retry\nframes 2\nexpect state playerAlive == true\n");
    EXPECT_NE(played.exitCode, 0) << "a script's session says the run could not be watched: " << Transcript(played);
    EXPECT_NE(LineWith(played, R"({"expect":true,"after":0,"frames":0,"seen":"true"})"), "")
        << "the session goes on from the end panel: " << Transcript(played);
    // An absent result line is what tells a refusal from a replay that was started and then broken
    // off.
    EXPECT_EQ(LineWith(played, R"({"replay":)"), "") << "it was played: " << Transcript(played);
    // The errors must name the file as well as the reason, so that it is clear which kept run was
    // refused.
    EXPECT_NE(played.errors.find("run-000041.rec\" cannot be played"), std::string::npos) << played.errors;
    EXPECT_NE(played.errors.find("is past the 5184000 frames"), std::string::npos) << played.errors;
}

}  // namespace
