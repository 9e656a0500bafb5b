// A brand-new player's first PLAY, on the real game through its console: the advert
// question, the first tutorial scene, the second, and into a run, tapping only the
// buttons the prompts name, when they name them.

#include <gtest/gtest.h>

#include <string>

#include "RunGame.h"

namespace {

using e2e::LineWith;
using e2e::RunGame;
using e2e::Transcript;

// Waits for the prompt to ask for a move, then taps its button.
std::string WhenAsked(const char* move, const char* button) {
    // Builds script text and taps nothing itself, so the order in which these pieces are joined is
    // the order of play. The frame after the tap lets the game act on it before the next wait
    // reads the prompt, which matters when the same move is asked for twice running.
    return std::string("until text TutorialPrompt contains \"tap ") + move + "\" timeout 15\n" + "tap " + button +
           "\nframes 1\n";
}

std::string Attack() { return WhenAsked("ATTACK", "AttackButton"); }
// The prompt calls the move PARRY, while the button that makes it is named BlockButton.
std::string Parry() { return WhenAsked("PARRY", "BlockButton"); }

TEST(Tutorial, AFreshInstallLearnsBothTutorialsByThePromptsAloneAndSailsIntoARun) {
    e2e::TempDataDir data;
    // With nothing stored, SelectScreen leads into the first tutorial instead of a run. The early
    // BlockButton tap is the wrong move on purpose: health must still be 2 and the same step must
    // still accept the attack. Later enemies take two moves each, in their own order: the ghoul
    // attack then parry, the shield skeleton parry then attack, the squid two attacks, the shark
    // two parries.
    const std::string script =
        // The advert question comes first on a fresh install.
        "until button GiveConsent0 tappable timeout 5\n"
        "tap GiveConsent0\n"
        "frames 1\n"
        "tap SelectScreen\n"
        "until state tutorialStep == \"skeleton\" timeout 10\n"
        "stored tutorialComplete\n"
        // A wrong move is explained, and the skeleton waits.
        "until text TutorialPrompt contains \"tap ATTACK\" timeout 15\n"
        "tap BlockButton\n"
        "until text TutorialPrompt contains \"dazed\" timeout 1\n"
        "expect state health == 2\n" +
        Attack() +
        "until text TutorialPrompt contains \"Well done\" timeout 1\n"
        "until state tutorialStep == \"arrow\" timeout 5\n" +
        Parry() +
        "until button OpenTutorial2 tappable timeout 5\n"
        "expect button Play tappable\n"
        "expect button BackToMainMenu2 tappable\n"
        "tap OpenTutorial2\n"
        "until state tutorialStep == \"ghoul\" timeout 10\n" +
        Attack() + Parry() + "until state tutorialStep == \"shield skeleton\" timeout 5\n" + Parry() + Attack() +
        "until state tutorialStep == \"squid\" timeout 5\n" + Attack() + Attack() +
        "until state tutorialStep == \"shark\" timeout 5\n" + Parry() + Parry() +
        "until state tutorialStep == \"choice\" timeout 5\n"
        "expect button OpenTutorial2 gone\n"
        "until button Play tappable timeout 2\n"
        "tap Play\n"
        "until state scene == 1 timeout 10\n"
        "until button AttackButton tappable timeout 5\n"
        "expect state health == 2\n"
        "stored tutorialComplete\n";
    // No --set here: a stored consentAsked or tutorialComplete would skip the very screens being
    // tested.
    const auto run = RunGame({"--headless", "--seed", "11", "--data-dir", data.path().string()}, script);
    ASSERT_EQ(run.exitCode, 0) << Transcript(run);
    // The script prints this key twice, as the first lesson starts and again in the run. The value
    // is part of the fragment, so a line with any other value does not count.
    EXPECT_NE(LineWith(run, R"("key":"tutorialComplete","value":1)"), "") << Transcript(run);
}

TEST(Tutorial, TheMenuButtonLeadsHomeFromAnyStepAndPlayThenStartsARun) {
    struct Case {
        const char* name;
        const char* scene;
        // Script that plays from the scene's start to the point where the menu button is tapped.
        const char* reach;
    };
    const Case cases[] = {
        {"the first tutorial, while the skeleton walks in", "2",
         "until state tutorialStep == \"skeleton\" timeout 5\n"},
        {"the second tutorial, one lesson in", "3",
         "until state tutorialStep == \"ghoul\" timeout 5\n"
         "until text TutorialPrompt contains \"tap ATTACK\" timeout 15\n"
         "tap AttackButton\n"
         "until text TutorialPrompt contains \"tap PARRY\" timeout 2\n"
         "tap BlockButton\n"
         "until state tutorialStep == \"shield skeleton\" timeout 5\n"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        e2e::TempDataDir data;
        // --scene opens the tutorial directly. tutorialComplete is set so that SelectScreen,
        // tapped after the return to the menu, starts a run in scene 1. The timeScale check makes
        // sure that leaving in the middle of a lesson gives the menu time at its normal rate.
        const auto run = RunGame({"--headless", "--seed", "3", "--data-dir", data.path().string(), "--set",
                                  "consentAsked=1", "--set", "tutorialComplete=1", "--scene", testCase.scene},
                                 std::string(testCase.reach) +
                                     "tap BackToMainMenu2\n"
                                     "until state scene == 0 timeout 2\n"
                                     "expect state timeScale == 1\n"
                                     "tap SelectScreen\n"
                                     "until state scene == 1 timeout 10\n");
        // Not fatal, so a failure in one row still lets the other run.
        EXPECT_EQ(run.exitCode, 0) << Transcript(run);
    }
}

TEST(Tutorial, TheTutorialScreenLeadsBackIntoEitherTrainingAndTheFirstStillOffersTheSecond) {
    struct Case {
        const char* name;
        const char* button;
        const char* scene;
        // A std::string, unlike the other fields, because the first row joins it from Attack() and
        // Parry(), whose results are temporaries that a plain pointer would outlive.
        std::string after;
    };
    // The first row plays training 1 through to its end card, which must offer the second even to
    // a player whose tutorialComplete is already 1.
    const Case cases[] = {
        {"training 1, then more enemies from its end card", "OpenTutorial", "2",
         "until state tutorialStep == \"skeleton\" timeout 5\n" + std::string(Attack()) +
             "until state tutorialStep == \"arrow\" timeout 5\n" + Parry() +
             "until button OpenTutorial2 tappable timeout 5\n"
             "tap OpenTutorial2\n"
             "until state scene == 3 timeout 10\n"},
        {"training 2", "OpenTutorial2", "3", "until state tutorialStep == \"ghoul\" timeout 5\n"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        e2e::TempDataDir data;
        // Waiting for the scene number first confirms that the button opened the right training,
        // before the row's own steps begin.
        const auto run = RunGame({"--headless", "--seed", "5", "--data-dir", data.path().string(), "--set",
                                  "consentAsked=1", "--set", "tutorialComplete=1"},
                                 std::string("tap OpenTutorialScreen\n"
                                             "frames 2\n"
                                             "tap ") +
                                     testCase.button + "\nuntil state scene == " + testCase.scene + " timeout 10\n" +
                                     testCase.after);
        EXPECT_EQ(run.exitCode, 0) << Transcript(run);
    }
}

}  // namespace
