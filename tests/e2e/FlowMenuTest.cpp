// The main menu's way into play, driven on the real game through its console, each
// from a fresh data directory and a fixed seed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunGame.h"

namespace {

using e2e::LineWith;
using e2e::RunGame;
using e2e::Transcript;

// Arguments for a headless run with seed 17. Each entry in stored is a KEY=VALUE pair saved before
// the start; leaving it empty gives a fresh install, where the advert question opens first.
std::vector<std::string> Launch(const e2e::TempDataDir& data, std::vector<std::string> stored = {}) {
    return e2e::HeadlessLaunch(data, 17, std::move(stored));
}

// The loading text shows one frame after the tap while the scene is still 0, so the change of
// scene comes later than the tap. The flag already reads 1 on arrival in scene 2, so opening the
// tutorial is enough to mark it done: the test leaves at once without playing it, and the next
// PLAY goes to scene 1.
TEST(FlowMenu, FirstPlayOpensTheTutorialAndMarksItDoneTheNextStartsARun) {
    e2e::TempDataDir data;
    const auto run = RunGame(Launch(data),
                             "frames 1\n"
                             "tap GiveConsent1\n"
                             "frames 1\n"
                             "stored tutorialComplete\n"
                             "tap SelectScreen\n"
                             "frames 1\n"
                             "expect text LoadingText == \"HOIST THE SAILS...\"\n"
                             "expect state scene == 0\n"
                             "until state scene == 2 timeout 1\n"
                             "stored tutorialComplete\n"
                             "tap BackToMainMenu2\n"
                             "until state scene == 0 timeout 1\n"
                             "expect text LoadingText != \"HOIST THE SAILS...\"\n"
                             "tap SelectScreen\n"
                             "until state scene == 1 timeout 1\n"
                             "frames 60\n"
                             "expect state scene == 1\n"
                             "stored tutorialComplete\n");
    ASSERT_EQ(run.exitCode, 0) << Transcript(run);
    // Each of the 18 commands gives one reply, so a reply's index is its command's place in the
    // script, counted from 0. The three stored commands are at 3, 9 and 17. Adding or removing a
    // script line shifts these indexes.
    ASSERT_EQ(run.lines.size(), 18u) << Transcript(run);
    EXPECT_EQ(run.lines[3], R"({"key":"tutorialComplete","missing":true})");
    EXPECT_EQ(run.lines[9], R"({"key":"tutorialComplete","value":1,"saved":true})");
    EXPECT_EQ(run.lines[17], R"({"key":"tutorialComplete","value":1,"saved":true})");
}

// The advert question leans towards neither answer: nothing is lit until a key moves
// the highlight, and its first move lights "Not personalised", so that Enter straight
// after it keeps what the advert partner knows out of the adverts.
TEST(FlowMenu, TheAdvertQuestionsFirstHighlightIsTheNonPersonalisedAnswer) {
    // The open commands bring the question up and run before the shared steps.
    struct Case {
        const char* name;
        std::vector<std::string> stored;
        std::string open;
    };
    // The second row starts with personalAds=1, so the 0 expected at the end shows that the answer
    // replaced an earlier yes and was not just a default.
    const Case cases[] = {
        {"the first start", {}, "frames 1\n"},
        {"reopened from the options",
         {"consentAsked=1", "personalAds=1"},
         "tap OpenSettings\nframes 1\ntap changeConsent\nframes 1\n"},
    };
    for (const Case& test : cases) {
        // Down, Up and Tab must each land on the same answer as the first move. The two rows and
        // three keys make six launches, each with its own data directory, so that one answer does
        // not carry over to the next.
        for (const std::string key : {"Down", "Up", "Tab"}) {
            SCOPED_TRACE(std::string(test.name) + ", by " + key);
            e2e::TempDataDir data;
            // Nothing is lit before the key is pressed. A frame passes after each press so that
            // its effect can be read, and Enter must then close the question as well as save the
            // answer.
            const auto run = RunGame(Launch(data, test.stored), test.open +
                                                                    "expect button GiveConsent0 tappable\n"
                                                                    "expect state lit == \"\"\n"
                                                                    "press " +
                                                                    key +
                                                                    "\nframes 1\n"
                                                                    "expect state lit == GiveConsent0\n"
                                                                    "press Enter\nframes 1\n"
                                                                    "expect button GiveConsent0 gone\n"
                                                                    "stored personalAds\n");
            EXPECT_EQ(run.exitCode, 0) << Transcript(run);
            EXPECT_NE(LineWith(run, R"({"key":"personalAds","value":0,"saved":true})"), "") << Transcript(run);
        }
    }
}

// One scene change at a time: the first tap of a frame that starts a load wins, and
// the taps after it in the same frame go nowhere.
TEST(FlowMenu, TapsInTheFrameOfAPlayTapStartNoSecondLoadAndOpenNothingBehindIt) {
    // The taps are script lines with no frames command between them, which keeps them in one
    // frame; scene is where the run must end up.
    struct Case {
        const char* name;
        std::vector<std::string> stored;
        const char* taps;
        int scene;
    };
    // Scene 2 is the training and scene 1 a run. On a fresh install the first tap leads to the
    // training and sets the flag, so a second tap that took effect could find the flag set and
    // load scene 1 instead.
    const Case cases[] = {
        {"two taps on PLAY on a fresh install open the training, not a run",
         {},
         "tap SelectScreen\ntap SelectScreen\n",
         2},
        {"PLAY then STORE: the store stays shut behind the loading screen", {}, "tap SelectScreen\ntap ItemStore\n", 2},
        {"PLAY twice after the training: one run's load",
         {"tutorialComplete=1"},
         "tap SelectScreen\ntap SelectScreen\ntap OpenTutorialScreen\n",
         1},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The row is const, so its list is copied before consentAsked=1 is added, which keeps the
        // advert question from covering the buttons to be tapped.
        std::vector<std::string> stored = testCase.stored;
        stored.push_back("consentAsked=1");
        e2e::TempDataDir data;
        // The later taps must still be accepted by the console, since a refused one would stop the
        // script with exit code 1; it is the game that lets them go nowhere. One frame later the
        // checks on OpenCrew and TutHighScore look for a store or tutorial screen opened behind
        // the loading text. The scene is checked again after 30 more frames, so that a second load
        // arriving late would be noticed.
        const auto run = RunGame(Launch(data, stored), std::string("frames 1\n") + testCase.taps +
                                                           "frames 1\n"
                                                           "expect text LoadingText == \"HOIST THE SAILS...\"\n"
                                                           "expect button OpenCrew gone\n"
                                                           "expect text TutHighScore != \"HIGH SCORE 0\"\n"
                                                           "until state scene != 0 timeout 1\n"
                                                           "expect state scene == " +
                                                           std::to_string(testCase.scene) +
                                                           "\n"
                                                           "frames 30\n"
                                                           "expect state scene == " +
                                                           std::to_string(testCase.scene) +
                                                           "\n"
                                                           "stored tutorialComplete\n");
        EXPECT_EQ(run.exitCode, 0) << Transcript(run);
        // The flag ends as 1 in each row: set by the first PLAY in the two fresh installs, and
        // stored beforehand in the third.
        EXPECT_NE(LineWith(run, R"({"key":"tutorialComplete","value":1,"saved":true})"), "") << Transcript(run);
    }
}

// PLAY sends 0 or a missing flag to the tutorial and 1 to a run; a 2 matches neither, so the tap
// is accepted but no load begins. The 60 frames are one second, as long as the other tests here
// allow a load to take, so a slow load would not pass for none.
TEST(FlowMenu, PlayDoesNothingWhenTheStoredTutorialFlagIsNeitherZeroNorOne) {
    e2e::TempDataDir data;
    const auto run = RunGame(Launch(data, {"consentAsked=1", "tutorialComplete=2"}),
                             "frames 1\n"
                             "tap SelectScreen\n"
                             "frames 60\n"
                             "expect state scene == 0\n"
                             "expect text LoadingText != \"HOIST THE SAILS...\"\n"
                             "expect button SelectScreen tappable\n"
                             "stored tutorialComplete\n");
    EXPECT_EQ(run.exitCode, 0) << Transcript(run);
    // The odd value must stay as it was: the game neither resets it to 0 nor rounds it to 1.
    EXPECT_NE(LineWith(run, R"({"key":"tutorialComplete","value":2,"saved":true})"), "") << Transcript(run);
}

// Pausing and the end panel both stop time by setting timeScale to 0. If that were carried into
// the menu, the menu would stand still.
TEST(FlowMenu, LeavingAPausedOrEndedRunStartsTheMenuWithTimeRunning) {
    // The leave commands start in a run that has played for 30 frames and end with the tap back to
    // the menu.
    struct Case {
        const char* name;
        const char* leave;
    };
    // Both rows check that timeScale is 0 before leaving; without that the later check for 1 would
    // prove nothing. The second row lets the player stand idle until the field sinks him, then
    // waits for DoNotContinue, which may take a moment to become tappable.
    const Case cases[] = {
        {"from the pause overlay",
         "tap PauseMenu\n"
         "frames 1\n"
         "expect state timeScale == 0\n"
         "tap BackToMainMenu\n"},
        {"from the end panel",
         "until state playerAlive == false timeout 60\n"
         "until button DoNotContinue tappable timeout 3\n"
         "tap DoNotContinue\n"
         "frames 1\n"
         "expect state timeScale == 0\n"
         "tap BackToMainMenu\n"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        e2e::TempDataDir data;
        // One frame after the tap the menu must already be up, with timeScale back at 1 and PLAY
        // tappable. The 30 frames after that are half a second, at the end of which gameTime must
        // be above 0.
        const auto run = RunGame(Launch(data, {"consentAsked=1", "tutorialComplete=1"}),
                                 std::string("tap SelectScreen\n"
                                             "until state scene == 1 timeout 1\n"
                                             "frames 30\n") +
                                     testCase.leave +
                                     "frames 1\n"
                                     "expect state scene == 0\n"
                                     "expect state timeScale == 1\n"
                                     "expect button SelectScreen tappable\n"
                                     "frames 30\n"
                                     "expect state gameTime > 0\n");
        EXPECT_EQ(run.exitCode, 0) << Transcript(run);
    }
}

// Walks through the tutorial, store, credits, leaderboard and options screens in one launch, so a
// screen that failed to close would leave the next button covered and stop the script. A frame
// follows each tap because the panels are read after the game has stepped.
TEST(FlowMenu, ScreensOpenAndCloseWithTheirButtons) {
    e2e::TempDataDir data;
    std::vector<std::string> developer = Launch(data, {"consentAsked=1", "highscore=42", "epichighscore=17"});
    // Give100Gold is offered with this flag; the next test checks that it is gone without it.
    developer.push_back("--developer");
    // The scores start at different values, 42 and 17, so the two texts cannot be mixed up
    // unnoticed. No gold is stored, so one tap on Give100Gold shows exactly 100. A closed screen
    // is recognised by a button that is gone or by a title that no longer reads the same.
    const auto run = RunGame(developer,
                             "frames 1\n"
                             "tap OpenTutorialScreen\n"
                             "frames 1\n"
                             "expect text TutHighScore == \"HIGH SCORE 42\"\n"
                             "expect text TutEpicScore == \"EPIC SCORE 17\"\n"
                             "expect button SelectScreen gone\n"
                             "tap BackToMenu\n"
                             "frames 1\n"
                             "tap ItemStore\n"
                             "frames 1\n"
                             "expect text CharacterNameText == \"Captain Gorvick\"\n"
                             "expect button SelectScreen gone\n"
                             "tap BackToMenu\n"
                             "frames 1\n"
                             "tap Credits\n"
                             "frames 1\n"
                             "expect text CreditsTitle == \"CREDITS\"\n"
                             "tap BackToMenu\n"
                             "frames 1\n"
                             "expect text CreditsTitle != \"CREDITS\"\n"
                             "tap LeaderBoard\n"
                             "frames 1\n"
                             "expect text LeaderBoardTitle == \"LEADERBOARD\"\n"
                             "tap CloseLeaderBoard\n"
                             "frames 1\n"
                             "expect button ResetHighScore gone\n"
                             "tap OpenSettings\n"
                             "frames 1\n"
                             "tap Give100Gold\n"
                             "frames 1\n"
                             "expect text GoldDisplay == \"100\"\n"
                             "tap AskResetHighScore\n"
                             "frames 1\n"
                             "tap ResetHighScore\n"
                             "frames 1\n"
                             "expect button ResetHighScore gone\n"
                             "toggle TutorialToggle\n"
                             "frames 1\n"
                             "tap CloseSettings\n"
                             "frames 1\n"
                             "expect button SelectScreen tappable\n"
                             "stored gold\n"
                             "stored highscore\n"
                             "stored epichighscore\n"
                             "stored TutorialMarkers_ON\n");
    EXPECT_EQ(run.exitCode, 0) << Transcript(run);
    // These values are read after the options panel has closed: the 100 gold is saved, one reset
    // has cleared both scores, and a single flip of the toggle saved 0, so the markers start
    // switched on.
    EXPECT_NE(LineWith(run, R"({"key":"gold","value":100,"saved":true})"), "") << Transcript(run);
    EXPECT_NE(LineWith(run, R"({"key":"highscore","value":0,"saved":true})"), "") << Transcript(run);
    EXPECT_NE(LineWith(run, R"({"key":"epichighscore","value":0,"saved":true})"), "") << Transcript(run);
    EXPECT_NE(LineWith(run, R"({"key":"TutorialMarkers_ON","value":0,"saved":true})"), "") << Transcript(run);
}

// A player's options panel: no developer tools, and the high scores are wiped only
// after the player says so.
TEST(FlowMenu, APlayersOptionsAskBeforeWipingTheHighScoresAndOfferNoFreeGold) {
    e2e::TempDataDir data;
    // The question is opened twice, answered first with KeepHighScores and then with
    // ResetHighScore, and the score is read after each answer. ResetHighScore must be gone both
    // before the question is asked and after it is declined.
    const auto run = RunGame(Launch(data, {"consentAsked=1", "highscore=42"}),
                             "frames 1\n"
                             "tap OpenSettings\n"
                             "frames 1\n"
                             "expect button Give100Gold gone\n"
                             "expect button ResetHighScore gone\n"
                             "tap AskResetHighScore\n"
                             "frames 1\n"
                             "expect text ResetQuestion == \"Reset high scores?\"\n"
                             "tap KeepHighScores\n"
                             "frames 1\n"
                             "expect button ResetHighScore gone\n"
                             "stored highscore\n"
                             "tap AskResetHighScore\n"
                             "frames 1\n"
                             "tap ResetHighScore\n"
                             "frames 1\n"
                             "stored highscore\n");
    EXPECT_EQ(run.exitCode, 0) << Transcript(run);
    // Both values must appear in the replies. If declining had wiped the score, the first stored
    // command would already say 0 and 42 would be nowhere to find.
    EXPECT_NE(LineWith(run, R"({"key":"highscore","value":42,"saved":true})"), "") << Transcript(run);
    EXPECT_NE(LineWith(run, R"({"key":"highscore","value":0,"saved":true})"), "") << Transcript(run);
}

}  // namespace
