// The credits on the real game, headless: links come from the data folder's settings
// file and are only logged, and the remote text is not fetched.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "RunGame.h"

namespace {

using e2e::RunGame;
using e2e::Transcript;

// Puts one well-formed link and one malformed link in the settings file, taps both credits links
// in a single headless run, then looks in the run's error text for what the game logged.
TEST(CreditsLinks, AHeadlessRunLogsTheConfiguredAddressAndStaysOffTheNetwork) {
    e2e::TempDataDir data;
    // The `&`, `$(id)` and `;` must come out character for character: the search below joins the
    // `link: ` prefix, this string and a newline, so a cut, escaped or extended address fails.
    const std::string music = "https://music.test/tunbrell?a=1&b=$(id);x";
    {
        std::ofstream settings(data.path() / "settings.ini");
        settings << "link.music = " << music << "\nlink.privacy-policy = not-an-address\n";
    }
    const e2e::GameRun run = RunGame({"--headless", "--data-dir", data.path().string(), "--set", "consentAsked=1"},
                                     "frames 2\n"
                                     "tap Credits\n"
                                     "frames 3\n"
                                     "tap LinkToTunbrell\n"
                                     "tap MarrowickPrivacyPolicy\n"
                                     "frames 2\n"
                                     "expect text CreditsNews == \"Fair winds, pirate!\"\n");
    EXPECT_EQ(run.exitCode, 0) << Transcript(run);
    EXPECT_NE(run.errors.find("link: " + music + "\n"), std::string::npos) << Transcript(run);
    // The stored bad value falls back for this one link, while the music link from the same file
    // still takes effect.
    EXPECT_NE(run.errors.find("link: https://marrowick.games/privacy-policy\n"), std::string::npos)
        << "a bad address keeps the default: " << Transcript(run);
    EXPECT_NE(run.errors.find("not-an-address"), std::string::npos) << "the settings file's fault is named";
    EXPECT_NE(run.errors.find("this run does not use the network"), std::string::npos) << Transcript(run);
}

}  // namespace
