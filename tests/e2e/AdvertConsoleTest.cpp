// The stand-in advert network driven through the real game's console: the death
// panel's advert continue answered with "ad" commands and read back with "state".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunGame.h"

namespace {

using e2e::LineWith;
using e2e::RunGame;
using e2e::Transcript;

// The run opens straight in scene 1 with a fixed seed and its own data directory. Only the path is
// handed over, so the TempDataDir must outlive the run. With the consent question marked as asked,
// no question stands in the script's way.
std::vector<std::string> InARun(const e2e::TempDataDir& data) {
    // A network that takes its time, so every answer here is the script's.
    return {"--headless", "--seed",       "23", "--data-dir", data.path().string(), "--scene", "1",
            "--set",      "consentAsked=1", "--ad-latency", "60"};
}

// The script takes the continue offer twice in one run. The first video is closed early: the
// player stays dead and a note appears. The second is rewarded: the player is back with health 1
// and the game is paused with time stopped. The pause menu's button can be tapped only after the
// finished advert has been closed.
TEST(AdvertConsole, AWatchedContinueVideoOpensThePauseOverlayAndAnEarlyCloseDoesNot) {
    e2e::TempDataDir data;
    // Nothing in the script attacks or parries, so the player is sure to be struck down, and the
    // wait of up to 60 seconds leaves time for it. Each "ad fill" needs a request that is still
    // waiting, so the second and third also show that the game asked for another video after the
    // one before.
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
    // The script ends on a command that must fail. A script stops at its first failure, so exit
    // code 1 together with the error below shows that the run got all the way to the last line.
    EXPECT_EQ(run.exitCode, 1) << Transcript(run);  // the last line has no video on show
    EXPECT_NE(LineWith(run, R"("error":"no advert is on show")"), "") << Transcript(run);
    // An empty result means that no reply contained the text, so none of the expectations in the
    // script failed.
    EXPECT_EQ(LineWith(run, "does not hold"), "") << Transcript(run);
    EXPECT_NE(run.errors.find("HandleRewardedVideoRewarded event received"), std::string::npos);
    // This covers the fills: each one found a request to answer, including the last, which comes
    // after the reward.
    EXPECT_EQ(LineWith(run, R"("error":"no advert request)"), "") << Transcript(run);
}

}  // namespace
