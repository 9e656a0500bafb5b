// The stand-in advert network driven through the real game's console: the death
// panel's advert continue and the store's video answered with "ad" commands and read
// back with "state".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunGame.h"

namespace {

using e2e::LineWith;
using e2e::RunGame;
using e2e::Transcript;

// Starts the game straight in scene 1 on a fixed seed, so the player dies at the same point each
// time. Only the directory's path goes into the arguments, so the caller keeps `data` alive until
// the run is over.
std::vector<std::string> InARun(const e2e::TempDataDir& data) {
    // A network that takes its time, so every answer here is the script's.
    return {"--headless", "--seed",         "23",           "--data-dir", data.path().string(), "--scene", "1",
            "--set",      "consentAsked=1", "--ad-latency", "60"};
}

// One run takes the death panel through two videos. The first is closed without a reward: the
// player stays dead and a note says there is no advert. The second "ad fill" brings another video,
// and its reward leaves the player with health 1 in a paused game, with time standing still until
// the pause menu is closed. The rewarded video stays up until AdvertClose is tapped, so the pause
// menu's button is checked only after that.
TEST(AdvertConsole, AWatchedContinueVideoOpensThePauseOverlayAndAnEarlyCloseDoesNot) {
    e2e::TempDataDir data;
    const e2e::GameRun run = RunGame(InARun(data),
                                     "frames 2\n"
                                     "expect state advertPending == true\n"
                                     "expect state advertNonPersonalised == false\n"
                                     "ad fill\n"
                                     "frames 1\n"
                                     "expect state advertLoaded == true\n"
                                     "expect state advertNonPersonalised == true\n"
                                     "until state playerAlive == false timeout 60\n"
                                     "until button Display_Reward_Video_Continue tappable timeout 3\n"
                                     "tap Display_Reward_Video_Continue\n"
                                     "frames 2\n"
                                     "expect state advertShowing == true\n"
                                     "expect button AdvertClose tappable\n"
                                     "ad close\n"
                                     "frames 1\n"
                                     "expect state advertShowing == false\n"
                                     "expect state playerAlive == false\n"
                                     "expect text NoAdvertNote == \"No advert to watch just now\"\n"
                                     "ad fill\n"
                                     "frames 1\n"
                                     "tap Display_Reward_Video_Continue\n"
                                     "frames 2\n"
                                     "ad reward\n"
                                     "frames 1\n"
                                     "expect state gamePaused == true\n"
                                     "expect state timeScale == 0\n"
                                     "expect state health == 1\n"
                                     "expect text AdvertCountdown == \"Reward earned!\"\n"
                                     "tap AdvertClose\n"
                                     "frames 2\n"
                                     "expect button closePauseMenu tappable\n"
                                     "ad fill\n"
                                     "ad close\n");
    EXPECT_EQ(run.exitCode, 1) << Transcript(run);  // the last line has no video on show
    // The script's closing "ad close" comes when the last advert is loaded but not shown, and the
    // game must answer it with this error rather than ignore it.
    EXPECT_NE(LineWith(run, R"("error":"no advert is on show")"), "") << Transcript(run);
    // The exit code is 1 in any case because of that last line, so it cannot tell whether an
    // expectation failed. The replies are searched for a failed one instead.
    EXPECT_EQ(LineWith(run, "does not hold"), "") << Transcript(run);
    EXPECT_NE(run.errors.find("HandleRewardedVideoRewarded event received"), std::string::npos);
    // Each "ad fill" must find a request waiting, the last one included, so the game asks for a
    // new advert after a video closed early and after a rewarded one. The text stops before the
    // closing quote to match any error that begins this way.
    EXPECT_EQ(LineWith(run, R"("error":"no advert request)"), "") << Transcript(run);
}

// A video silences the menu music while it shows; closing it gives the screen under it
// its music back, whether or not it was watched to its reward. The pauses let the
// buttons' clicks die away, so that the music alone is heard.
TEST(AdvertConsole, TheMenuMusicComesBackWhenAVideoCloses) {
    // The pieces of one script, in the order they are sent: `toTheVideo` ends with the video on
    // show, `answer` is what the network says before the close, and `afterwards` checks the screen
    // that is left. The lines between them are the same for both cases.
    struct Case {
        const char* name;
        std::vector<std::string> launch;
        std::string toTheVideo;
        std::string answer;
        std::string afterwards;
    };
    // Each case has its own directory, so nothing saved by the store's run reaches the death
    // panel's run. Both are declared before the table because its launch arguments take their
    // paths.
    e2e::TempDataDir menuData;
    e2e::TempDataDir runData;
    const Case cases[] = {
        {"the store's video watched to its reward",
         {"--headless", "--seed", "23", "--data-dir", menuData.path().string(), "--set", "consentAsked=1",
          "--ad-latency", "60"},
         "frames 10\n"
         "expect state playing == [\"MenuMusic\"]\n"
         "tap ItemStore\nframes 30\ntap ViewPurchaseables\n"
         "ad fill\nframes 1\n"
         "tap BuyCharacter_WithAchievement\nframes 30\n",
         "ad reward\nframes 10\n",
         // Back on the menu it plays on.
         "tap BackToMenu\nframes 60\nexpect state playing == [\"MenuMusic\"]\n"},
        {"the death panel's video closed before its reward", InARun(runData),
         "ad fill\n"
         "until state playerAlive == false timeout 60\n"
         "until button Display_Reward_Video_Continue tappable timeout 3\n"
         "frames 60\n"
         "expect state playing == [\"MenuMusic\"]\n"
         "tap Display_Reward_Video_Continue\nframes 30\n",
         "", "expect button DoNotContinue tappable\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // "ad close" is sent in both cases: a rewarded video stays on show until it is closed, and
        // with an empty `answer` the close comes before any reward. The music is checked twice,
        // for silence under the video and for the same single track two frames after the close.
        const e2e::GameRun run = RunGame(test.launch, test.toTheVideo +
                                                          "expect state advertShowing == true\n"
                                                          "expect state playing == []\n" +
                                                          test.answer +
                                                          "ad close\nframes 2\n"
                                                          "expect state playing == [\"MenuMusic\"]\n" +
                                                          test.afterwards + "quit\n");
        // No reply is searched here, so the exit code alone has to show that the whole script
        // held.
        EXPECT_EQ(run.exitCode, 0) << Transcript(run);
    }
}

}  // namespace
