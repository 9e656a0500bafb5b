// The voyage of the day on the real game through its console: every copy plays the
// same enemies on the same day whatever its seed, a run keeps its day across midnight,
// the day's first finished voyage is its official one and later ones are practice,
// the history outlives a restart, and a recording of a daily voyage replays exactly.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RunGame.h"
#include "state/DailyVoyage.h"

namespace {

using e2e::LineWith;
using e2e::RunGame;
using e2e::Transcript;

namespace daily = game::DailyVoyage;

constexpr const char* kDay = "2027-01-02";
constexpr const char* kNextDay = "2027-01-03";

// The value of `field` in a JSON line, as it is written there, or empty.
std::string FieldOf(const std::string& line, const std::string& field) {
    const std::string key = "\"" + field + "\":";
    const auto at = line.find(key);
    if (at == std::string::npos) return {};
    const auto from = at + key.size();
    const auto end = line.find_first_of(",}", from);
    return line.substr(from, end - from);
}

std::vector<std::string> Launch(const e2e::TempDataDir& data, int seed, const char* day) {
    std::vector<std::string> arguments = e2e::HeadlessLaunch(data, seed, {"consentAsked=1", "tutorialComplete=1"});
    arguments.insert(arguments.end(), {"--day", day});
    return arguments;
}

// The same keys in the same frames, whatever the field holds: attack and parry in
// turn, up to frame 3,600, then the state.
std::string KeysToFrame3600() {
    std::string script;
    for (int press = 0; press < 90; ++press) {
        script += press % 2 == 0 ? "key X\nframes 37\n" : "key Z\nframes 37\n";
    }
    return script + "until state frame >= 3600 timeout 120\nexpect state frame == 3600\nstate\nquit\n";
}

// The console's report of each saved key.
std::string StoredLines(const std::vector<std::string>& keys) {
    std::string lines;
    for (const std::string& key : keys) lines += "stored " + key + "\n";
    return lines;
}

// Kills the next skeleton as it comes within reach.
constexpr const char* kKillASkeleton =
    "until tagged Enemy x < -0.2 timeout 20\n"
    "key X\n"
    "frames 12\n";

// Stands still until the field sinks the player, then ends the run.
constexpr const char* kSinkAndEnd =
    "until state playerAlive == false timeout 60\n"
    "until button DoNotContinue tappable timeout 5\n"
    "tap DoNotContinue\n"
    "until button Retry tappable timeout 5\n";

TEST(DailyVoyageRun, CopiesOnTheSameDayMeetTheSameEnemiesWhateverTheirSeed) {
    struct Case {
        const char* name;
        const char* button;
    };
    // The ordinary run shows that the seeds do differ; the voyage of the day must not.
    const Case cases[] = {{"daily voyage", "PlayDailyVoyage"}, {"ordinary run", "SelectScreen"}};
    for (const Case& row : cases) {
        std::vector<std::string> hashes;
        for (const int seed : {11, 9001}) {
            e2e::TempDataDir data;
            const std::string script = std::string("until button ") + row.button + " tappable timeout 5\ntap " +
                                       row.button + "\nuntil button AttackButton tappable timeout 5\n" +
                                       KeysToFrame3600();
            const auto run = RunGame(Launch(data, seed, kDay), script);
            ASSERT_EQ(run.exitCode, 0) << row.name << "\n" << Transcript(run);
            const std::string state = LineWith(run, "\"stateHash\"");
            ASSERT_NE(state, "") << Transcript(run);
            EXPECT_EQ(FieldOf(state, "frame"), "3600") << state;
            if (row.button == std::string("PlayDailyVoyage")) {
                EXPECT_EQ(FieldOf(state, "dailyVoyage"), "\"2027-01-02\"") << state;
                EXPECT_EQ(FieldOf(state, "dailyVoyageSeed"), std::to_string(daily::Seed(20270102))) << state;
            } else {
                EXPECT_EQ(FieldOf(state, "dailyVoyage"), "") << state;
            }
            hashes.push_back(FieldOf(state, "stateHash"));
        }
        if (row.button == std::string("PlayDailyVoyage")) {
            EXPECT_EQ(hashes[0], hashes[1]) << row.name;
        } else {
            EXPECT_NE(hashes[0], hashes[1]) << row.name;
        }
    }
}

TEST(DailyVoyageRun, ARunKeepsItsDayAcrossMidnightAndTheDaysFirstVoyageIsOfficial) {
    e2e::TempDataDir data;
    const int slot = daily::SlotOf(20270102);
    // Before midnight: the voyage of the 2nd starts and kills one skeleton; midnight
    // comes during the run, which stays the 2nd's and is kept under it. The menu then
    // offers the 3rd's.
    const std::string first = std::string("until button PlayDailyVoyage tappable timeout 5\n") +
                              "frames 1\n"
                              "expect text DailyVoyageDate == \"2027-01-02\"\n"
                              "tap PlayDailyVoyage\n"
                              "until button AttackButton tappable timeout 5\n"
                              "expect text DailyVoyageNote == \"DAILY VOYAGE 2027-01-02\"\n" +
                              kKillASkeleton + "day " + kNextDay +
                              "\n"
                              "frames 2\n"
                              "expect state today == \"2027-01-03\"\n"
                              "expect state dailyVoyage == \"2027-01-02\"\n"
                              "expect state dailyVoyageSeed == " +
                              std::to_string(daily::Seed(20270102)) + "\n" + kSinkAndEnd +
                              "expect text DailyVoyageResult == \"OFFICIAL VOYAGE OF 2027-01-02\"\n" +
                              StoredLines({daily::DayKey(slot), daily::ScoreKey(slot), daily::KillsKey(slot)}) +
                              "tap BackToMainMenu\n"
                              "until button PlayDailyVoyage tappable timeout 5\n"
                              "expect text DailyVoyageDate == \"2027-01-03\"\n"
                              "quit\n";
    const auto before = RunGame(Launch(data, 5, kDay), first);
    ASSERT_EQ(before.exitCode, 0) << Transcript(before);
    EXPECT_NE(LineWith(before, "{\"key\":\"" + daily::DayKey(slot) + "\",\"value\":20270102,\"saved\":true}"), "")
        << Transcript(before);
    EXPECT_NE(LineWith(before, "{\"key\":\"" + daily::ScoreKey(slot) + "\",\"value\":1,"), "") << Transcript(before);
    EXPECT_NE(LineWith(before, "{\"key\":\"" + daily::KillsKey(slot) + "\",\"value\":1,"), "") << Transcript(before);

    // After a restart on the 2nd again: the history shows the official voyage, and a
    // second voyage that day is practice, which leaves the official score alone and
    // raises only the day's best when it beats it.
    const std::string second = std::string("until button LeaderBoard tappable timeout 5\n") +
                               "tap LeaderBoard\n"
                               "frames 1\n"
                               "tap OpenDailyVoyages\n"
                               "frames 1\n"
                               "expect text DailyDate1 == \"2027-01-02\"\n"
                               "expect text DailyScore1 == \"1\"\n"
                               "expect text DailyKills1 == \"1\"\n"
                               "expect text DailyBest1 == \"1\"\n"
                               "expect text DailyDate2 == \"\"\n"
                               "expect text DailyTodayResult contains \"OFFICIAL 1\"\n"
                               // Escape leaves the page as BACK does.
                               "key Escape\n"
                               "frames 1\n"
                               "expect button OpenDailyVoyages tappable\n"
                               "tap CloseLeaderBoard\n"
                               "frames 1\n"
                               "tap PlayDailyVoyage\n"
                               "until button AttackButton tappable timeout 5\n" +
                               kKillASkeleton + kKillASkeleton + kSinkAndEnd +
                               "expect text DailyVoyageResult == \"PRACTICE - THE DAY'S OFFICIAL: 1\"\n" +
                               StoredLines({daily::ScoreKey(slot), daily::BestKey(slot)}) + "quit\n";
    const auto after = RunGame(Launch(data, 6, kDay), second);
    ASSERT_EQ(after.exitCode, 0) << Transcript(after);
    EXPECT_NE(LineWith(after, "{\"key\":\"" + daily::ScoreKey(slot) + "\",\"value\":1,"), "") << Transcript(after);
    EXPECT_NE(LineWith(after, "{\"key\":\"" + daily::BestKey(slot) + "\",\"value\":2,"), "") << Transcript(after);
}

TEST(DailyVoyageRun, ARecordingOfADailyVoyagePlaysItAgainOnAnyDay) {
    e2e::TempDataDir data;
    const std::filesystem::path recording = data.path() / "daily.rec";
    std::vector<std::string> arguments = Launch(data, 77, kDay);
    arguments.insert(arguments.end(), {"--record", recording.string()});
    const std::string script = std::string("until button PlayDailyVoyage tappable timeout 5\n") +
                               "tap PlayDailyVoyage\n"
                               "until button AttackButton tappable timeout 5\n" +
                               kKillASkeleton + kSinkAndEnd + "state\nquit\n";
    const auto recorded = RunGame(arguments, script);
    ASSERT_EQ(recorded.exitCode, 0) << Transcript(recorded);
    const std::string end = LineWith(recorded, "\"stateHash\"");

    // Played back today (whatever the clock says), it is still the 2nd's voyage.
    const auto replayed = RunGame({"--headless", "--replay", recording.string()});
    ASSERT_EQ(replayed.exitCode, 0) << Transcript(replayed);
    const std::string result = LineWith(replayed, "\"replay\"");
    EXPECT_EQ(FieldOf(result, "matched"), "true") << result;
    EXPECT_EQ(FieldOf(result, "dailyVoyage"), "\"2027-01-02\"") << result;
    EXPECT_EQ(FieldOf(result, "score"), FieldOf(end, "score")) << result << "\n" << end;
}

TEST(DailyVoyageRun, ABadDayIsRefusedBeforeAnythingStarts) {
    for (const char* day : {"2027-13-01", "2027-02-29", "2027-1-2", "27-01-02", "1969-12-31", "2027-01-02x", ""}) {
        e2e::TempDataDir data;
        const auto run = RunGame({"--headless", "--data-dir", data.path().string(), "--day", day}, "quit\n");
        EXPECT_EQ(run.exitCode, 2) << day << "\n" << Transcript(run);
        EXPECT_NE(run.errors.find("--day needs a date"), std::string::npos) << day << "\n" << Transcript(run);
    }
    const auto replay = RunGame({"--replay", "x.rec", "--day", kDay});
    EXPECT_EQ(replay.exitCode, 2) << Transcript(replay);
    EXPECT_NE(replay.errors.find("--day cannot be used with --replay"), std::string::npos) << Transcript(replay);
}

}  // namespace
