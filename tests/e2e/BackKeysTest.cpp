// The keys that go back (Escape, Backspace, a gamepad's B in the menus), driven on the
// real game through its console: every screen with a way back goes back by them, a run
// pauses and resumes, either countdown back into play can be paused again, and the
// death and end panels take no answer from them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RunGame.h"

namespace {

using e2e::LineWith;
using e2e::RunGame;
using e2e::Transcript;
namespace fs = std::filesystem;

// Shared by the launches below, so that the player's death and everything after it fall in the
// same frames each time.
constexpr int kSeed = 29;

// The player dies and the death panel's buttons come up.
constexpr const char* kDie =
    "until state playerAlive == false timeout 60\n"
    "until button PayGoldToContinue tappable timeout 3\n";

// Builds the arguments for one launch. `stored` is taken by value because an entry is put in front
// of the caller's. Launch(data, {"gold=150"}, 1) starts with consentAsked=1 and gold=150 stored
// and adds "--scene 1"; scene 0 adds no scene argument, and the game then opens on the main menu.
std::vector<std::string> Launch(const e2e::TempDataDir& data, std::vector<std::string> stored, int scene) {
    stored.insert(stored.begin(), "consentAsked=1");
    std::vector<std::string> arguments = e2e::HeadlessLaunch(data, kSeed, std::move(stored));
    if (scene != 0) arguments.insert(arguments.end(), {"--scene", std::to_string(scene)});
    return arguments;
}

// The frame after the key lets the game act on it before the next line of the script is read. The
// text ends in a newline, so pieces can be joined on either side.
std::string Press(const std::string& key) { return "key " + key + "\nframes 1\n"; }

TEST(BackKeys, EveryScreenWithAWayBackGoesBackByEachKey) {
    // One row makes three scripts, one for each key: `open`, then `whileOpen`, then the key, then
    // `afterBack`. Where the key should do nothing, `whileOpen` is sent a second time instead, so
    // it must be a check that can be repeated and must not change the screen.
    struct Screen {
        const char* name;
        std::vector<std::string> stored;
        int scene;
        std::string open;
        std::string whileOpen;              // holds while the screen is up
        std::string afterBack;              // holds once the keys went back
        bool padGoesBack;                   // the gamepad's B goes back here (it parries on a field)
        const char* storedAfter = nullptr;  // a reply to the script's last line, after going back
    };
    // Most rows check two things after the key: that the screen is gone and that the one under it
    // can be used again, so going back two steps at once would fail. The rows with a question also
    // read the stored value, because closing the question must not carry it out: the high score
    // stays 42 and the character stays owned. The main menu's row turns this round and expects the
    // same screen ten frames later.
    const Screen screens[] = {
        {"the store goes back to the menu",
         {},
         0,
         "tap ItemStore\nframes 1\n",
         "expect button OpenCrew tappable\n",
         "expect button OpenCrew gone\nexpect button SelectScreen tappable\n",
         true},
        {"the crew grid goes back to the store",
         {},
         0,
         "tap ItemStore\nframes 1\ntap OpenCrew\nframes 1\n",
         "expect button CloseCrew tappable\n",
         "expect button CloseCrew gone\nexpect button OpenCrew tappable\n",
         true},
        {"the tutorial pages go back to the menu",
         {},
         0,
         "tap OpenTutorialScreen\nframes 1\n",
         "expect text TutHighScore == \"HIGH SCORE 0\"\n",
         "expect text TutHighScore != \"HIGH SCORE 0\"\nexpect button SelectScreen tappable\n",
         true},
        {"the credits go back to the menu",
         {},
         0,
         "tap Credits\nframes 1\n",
         "expect text CreditsTitle == \"CREDITS\"\n",
         "expect text CreditsTitle != \"CREDITS\"\nexpect button SelectScreen tappable\n",
         true},
        {"the leaderboard goes back to the menu",
         {},
         0,
         "tap LeaderBoard\nframes 1\n",
         "expect button CloseLeaderBoard tappable\n",
         "expect button CloseLeaderBoard gone\nexpect button SelectScreen tappable\n",
         true},
        {"the options go back to the menu",
         {},
         0,
         "tap OpenSettings\nframes 1\n",
         "expect button CloseSettings tappable\n",
         "expect button CloseSettings gone\nexpect button SelectScreen tappable\n",
         true},
        {"the high scores' question answers no",
         {"highscore=42"},
         0,
         "tap OpenSettings\nframes 1\ntap AskResetHighScore\nframes 1\n",
         "expect button ResetHighScore tappable\n",
         "expect button ResetHighScore gone\nexpect button CloseSettings tappable\nstored highscore\n",
         true,
         R"({"key":"highscore","value":42,"saved":true})"},
        {"the purchases' question answers no",
         {"character1_Owned=1"},
         0,
         "tap OpenSettings\nframes 1\ntap OpenResetPurchases\nframes 1\n",
         "expect button ResetCharacterPurchases tappable\n",
         "expect button ResetCharacterPurchases gone\nexpect button CloseSettings tappable\nstored character1_Owned\n",
         true,
         R"({"key":"character1_Owned","value":1,"saved":true})"},
        {"the rating prompt answers LATER",
         {"gamesplayed=4"},
         1,
         std::string(kDie) + "tap DoNotContinue\nframes 2\n",
         "expect button RateLater tappable\n",
         // The dialog follows the answer at its next frame.
         "frames 1\nexpect button RateLater gone\nexpect button Retry tappable\nstored mobile.rating.answer\n",
         false,
         R"({"key":"mobile.rating.answer","missing":true})"},
        {"a training scene goes back to the menu",
         {},
         2,
         "frames 1\n",
         "expect state scene == 2\n",
         "until state scene == 0 timeout 1\nexpect button SelectScreen tappable\n",
         false},
        {"the main menu itself has no way back: nothing happens",
         {},
         0,
         "frames 1\n",
         "expect button SelectScreen tappable\n",
         "frames 10\nexpect state scene == 0\nexpect button SelectScreen tappable\n",
         true},
    };
    for (const Screen& screen : screens) {
        // Held as std::string, not as const char*, so that the comparisons below compare the text
        // and not the pointers.
        for (const std::string key : {"Escape", "Backspace", "GamepadB"}) {
            SCOPED_TRACE(std::string(screen.name) + ", by " + key);
            // The gamepad's B is left out only where the row says so. For the training scene it
            // gives false, and the script then waits ten frames and expects scene 2 still to be
            // there.
            const bool goesBack = key != "GamepadB" || screen.padGoesBack;
            // Every key gets a new directory, so nothing that one run saved can change what the
            // next one opens.
            e2e::TempDataDir data;
            const auto run = RunGame(Launch(data, screen.stored, screen.scene),
                                     screen.open + screen.whileOpen + Press(key) +
                                         (goesBack ? screen.afterBack : "frames 10\n" + screen.whileOpen));
            EXPECT_EQ(run.exitCode, 0) << Transcript(run);
            // The "stored" line that brings this reply is part of `afterBack`, so the reply can be
            // expected only when that part was sent.
            if (goesBack && screen.storedAfter != nullptr) {
                EXPECT_NE(LineWith(run, screen.storedAfter), "") << Transcript(run);
            }
        }
    }
}

TEST(BackKeys, InARunTheyPauseAndResumeAndTheDeathAndEndPanelsTakeNoAnswerFromThem) {
    // `reach` brings the game to the moment, and `afterKey` holds after the first press. An empty
    // `afterAgain` means that the key is pressed only once.
    struct Moment {
        const char* name;
        std::string reach;
        std::string afterKey;
        std::string afterAgain;  // after a second press of the key, when there is one
        bool padToo;             // the gamepad's B does the same here (it parries in a run, nothing more)
    };
    // On the death panel, gold still at 150 and one continue left show that the key did not buy a
    // continue, and both buttons still being there shows that it did not decline one either. On
    // the end panel the count of games played stays at 1, so the key did not start another run.
    const Moment moments[] = {
        {"playing: the run pauses, and resumes with the countdown", "frames 30\n",
         "expect state gamePaused == true\nexpect text PausedTitle == \"PAUSED\"\n",
         "expect text PausedTitle != \"PAUSED\"\nexpect text CountdownText == \"3\"\n", false},
        {"the death panel: no continue taken, none refused", kDie,
         "frames 30\nexpect state playerAlive == false\nexpect state continues == 1\nexpect state gold == 150\n"
         "expect button PayGoldToContinue tappable\nexpect button DoNotContinue tappable\n",
         "", true},
        {"the end panel: the run stays ended", std::string(kDie) + "tap DoNotContinue\nframes 1\n",
         "frames 30\nexpect state scene == 1\nexpect state gameEnded == true\nexpect button Retry tappable\n"
         "expect state gamesPlayed == 1\n",
         "", true},
    };
    for (const Moment& moment : moments) {
        for (const std::string key : {"Escape", "Backspace", "GamepadB"}) {
            SCOPED_TRACE(std::string(moment.name) + ", by " + key);
            // A copy for this key alone: the lines below add to it or replace it, and the row must
            // stay as it is for the next key.
            std::string afterKey = moment.afterKey;
            if (!moment.afterAgain.empty()) afterKey += Press(key) + moment.afterAgain;
            // Comes after the second press was added, because it replaces the whole text. In a
            // running game B is pressed once, and the run must not be paused by it.
            if (key == "GamepadB" && !moment.padToo) afterKey = "expect state gamePaused == false\n";
            e2e::TempDataDir data;
            // The gold is stored before the launch, so that the death panel has something to take
            // and a wrong answer would show in the amount.
            const auto run = RunGame(Launch(data, {"gold=150"}, 1), moment.reach + Press(key) + afterKey);
            EXPECT_EQ(run.exitCode, 0) << Transcript(run);
        }
    }
}

TEST(BackKeys, EscapeDuringEitherCountdownPausesAgainAndTheNextResumeCountsInFull) {
    // `go` is the text shown when the count is over. The two countdowns write it differently, "GO"
    // after a pause and "Go" after a continue.
    struct Countdown {
        const char* name;
        std::string start;
        const char* go;
    };
    const Countdown countdowns[] = {
        {"the pause's countdown", "frames 30\ntap PauseMenu\nframes 1\ntap closePauseMenu\n", "GO"},
        {"a continue's countdown", std::string(kDie) + "tap PayGoldToContinue\n", "Go"},
    };
    // An empty `shows` stands for the countdown's own go text, which differs between the two.
    struct Moment {
        const char* name;
        int frames;  // after the countdown began
        const char* shows;
    };
    for (const Countdown& countdown : countdowns) {
        // The count from 3 fills the first 90 frames, so frame 10 shows 3, frame 70 shows 1 and
        // frame 100 falls after the go, with the text still up. With two countdowns this makes six
        // runs.
        for (const Moment& moment : {Moment{"at 3", 10, "3"}, Moment{"at 1", 70, "1"}, Moment{"at go", 100, ""}}) {
            SCOPED_TRACE(std::string(countdown.name) + ", " + moment.name);
            // "At go" becomes "GO" for the pause's countdown and "Go" for a continue's.
            const std::string shows = *moment.shows != '\0' ? moment.shows : countdown.go;
            e2e::TempDataDir data;
            // After Escape the script waits 180 frames, twice the length of a count, so a
            // countdown still running underneath would have set time going by then. The resume
            // must start again at 3, whatever number was showing before: 1 + 89 frames pass with
            // time at 0, and the next frame shows "GO" with time at 1. That text is "GO" even when
            // a continue's countdown was interrupted, since the second count belongs to the pause
            // menu. Thirty frames later the text is gone and the player is alive.
            const auto run =
                RunGame(Launch(data, {}, 1), countdown.start + "frames " + std::to_string(moment.frames) + "\n" +
                                                 "expect text CountdownText == \"" + shows + "\"\n" +
                                                 "expect button PauseMenu tappable\n" + Press("Escape") +
                                                 "expect text PausedTitle == \"PAUSED\"\n"
                                                 "expect state gamePaused == true\n"
                                                 "expect state timeScale == 0\n"
                                                 "expect state respawning == false\n"
                                                 // The countdown that was stopped does not set the game running.
                                                 "frames 180\n"
                                                 "expect state timeScale == 0\n"
                                                 "expect text PausedTitle == \"PAUSED\"\n"
                                                 "tap closePauseMenu\n"
                                                 "frames 1\n"
                                                 "expect text CountdownText == \"3\"\n"
                                                 "frames 89\n"
                                                 "expect state timeScale == 0\n"
                                                 "frames 1\n"
                                                 "expect text CountdownText == \"GO\"\n"
                                                 "expect state timeScale == 1\n"
                                                 "expect state gamePaused == false\n"
                                                 "frames 30\n"
                                                 "expect text CountdownText == \"\"\n"
                                                 "expect state playerAlive == true\n"
                                                 "expect button PauseMenu tappable\n");
            EXPECT_EQ(run.exitCode, 0) << Transcript(run);
        }
    }
}

// Reads in binary, so line ends arrive unchanged and the searches for "\n" below find them. A file
// that cannot be opened gives an empty string.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A session that goes back by every key, in the menus and in a run, plays back as it
// went; without one of its keys it goes its own way.
TEST(BackKeys, AreRecordedAndPlayedBackInTheirFrames) {
    e2e::TempDataDir data;
    const fs::path recording = data.path() / "back.rec";
    // The arguments are kept in a variable because the recording's path has to be added to them.
    std::vector<std::string> arguments = Launch(data, {"tutorialComplete=1"}, 0);
    arguments.insert(arguments.end(), {"--record", recording.string()});
    // In the menus, B closes the crew grid and Backspace the store, which uncovers SelectScreen
    // for the tap. In the run, Backspace pauses and Escape resumes; 40 frames later the countdown
    // is still going, and Escape pauses again. The last Backspace resumes, and 200 frames are
    // enough for the full count and some play after it.
    const auto played = RunGame(arguments,
                                "frames 1\n"
                                "tap ItemStore\n"
                                "frames 2\n"
                                "tap OpenCrew\n"
                                "frames 2\n" +
                                    Press("GamepadB") + Press("Backspace") +
                                    "tap SelectScreen\n"
                                    "until state scene == 1 timeout 1\n"
                                    "frames 30\n" +
                                    Press("Backspace") + "frames 10\n" + Press("Escape") + "frames 40\n" +
                                    Press("Escape") + "frames 20\n" + Press("Backspace") + "frames 200\n");
    // Everything below depends on the recording, so the test stops here if the session itself
    // failed.
    ASSERT_EQ(played.exitCode, 0) << Transcript(played);
    const std::string text = ReadText(recording);
    // The pattern runs from the space before "key" to the end of the line, so a longer key name
    // that begins the same way does not match.
    for (const char* key : {" key GamepadB\n", " key Backspace\n", " key Escape\n"}) {
        EXPECT_NE(text.find(key), std::string::npos) << key << " is not in\n" << text;
    }
    // The replay is given neither the script nor the data directory, so the keys it presses have
    // to come from the recording.
    const auto replayed = RunGame({"--headless", "--replay", recording.string()});
    EXPECT_EQ(replayed.exitCode, 0) << Transcript(replayed);
    EXPECT_NE(LineWith(replayed, R"("matched":true)"), "") << Transcript(replayed);

    // Without B the crew grid stays open over the store, and PLAY is not there to tap.
    std::string withoutB = text;
    // Finds the first press of B, the one that closed the crew grid. It is the only one in the
    // session.
    const auto at = withoutB.find(" key GamepadB\n");
    ASSERT_NE(at, std::string::npos);
    // Removes the whole line with its newline: from just after the newline before it, for the
    // distance between that newline and the next. In "x\n7 key GamepadB\ny" the newlines are at 1
    // and 16, so 15 characters go from position 2 and "x\ny" is left. If it were the first line,
    // rfind would give npos, and the unsigned sums would wrap round to start at 0 with the right
    // length.
    withoutB.erase(withoutB.rfind('\n', at) + 1, withoutB.find('\n', at) - withoutB.rfind('\n', at));
    const fs::path edited = data.path() / "without-b.rec";
    // The stream is a temporary, closed at the end of this statement, so the edited file is
    // complete before the replay opens it.
    std::ofstream(edited, std::ios::binary) << withoutB;
    const auto differed = RunGame({"--headless", "--replay", edited.string()});
    // A replay that goes differently must say so and exit with 1. This gives the match above its
    // meaning: the comparison does notice a single missing key.
    EXPECT_EQ(differed.exitCode, 1) << Transcript(differed);
    EXPECT_NE(LineWith(differed, R"("matched":false)"), "") << Transcript(differed);
}

}  // namespace
