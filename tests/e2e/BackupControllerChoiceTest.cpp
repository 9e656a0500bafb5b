// Choosing the older controller: on the command line, and in the options, where the
// toggle holds for the runs of this launch.

#include <gtest/gtest.h>

#include <string>

#include "RunGame.h"

namespace {

using e2e::LineWith;
using e2e::RunGame;
using e2e::Transcript;

// A miss on Left Alt: the older controller tires, the main one ignores the key.
constexpr const char* kMissOnLeftAlt =
    "until button AttackButton tappable timeout 5\n"
    "key LeftAlt\n"
    "frames 1\n";

// After the same missed key the older controller reads health 1 and fatigue above 49, where the
// main controller in the next test reads 2 and 0. Those two figures, and not just the flag in the
// state, prove which controller is really in charge.
TEST(BackupControllerChoice, TheFlagGivesTheRunTheOlderControllerWithItsMeter) {
    e2e::TempDataDir data;
    // Scene 1 is opened directly, so the choice made by the flag is tested without passing through
    // the menu. Fatigue is held to a lower limit and not to an exact figure, so a small change
    // during the frame after the key does not matter.
    const auto run = RunGame({"--headless", "--seed", "4", "--data-dir", data.path().string(), "--set",
                              "consentAsked=1", "--controller", "backup", "--scene", "1"},
                             std::string(kMissOnLeftAlt) +
                                 "expect state useBackupController == true\n"
                                 "expect state health == 1\n"
                                 "expect state fatigue > 49\n"
                                 "expect text FatigueLabel == \"FATIGUE\"\n"
                                 "expect text KeysHint contains \"Left Alt\"\n");
    EXPECT_EQ(run.exitCode, 0) << Transcript(run);
}

// Both controllers are played in one launch, with the same key sequence, so the toggle is the only
// thing that differs between the two runs.
TEST(BackupControllerChoice, TheOptionsToggleChoosesItAndTheMainControllerIsTheDefault) {
    e2e::TempDataDir data;
    // The consent question would cover the menu buttons on a fresh install, so it is marked as
    // asked. The first run must show no fatigue from Left Alt; the script then returns to the menu
    // through the pause menu, flips the toggle and starts again. The first piece is wrapped in
    // std::string because two plain character pointers cannot be joined with +.
    const auto run = RunGame({"--headless", "--seed", "4", "--data-dir", data.path().string(), "--set",
                              "consentAsked=1", "--set", "tutorialComplete=1"},
                             std::string("frames 1\n"
                                         "expect state useBackupController == false\n"
                                         "tap SelectScreen\n") +
                                 kMissOnLeftAlt +
                                 "expect state fatigue == 0\n"
                                 "expect state health == 2\n"
                                 "tap PauseMenu\n"
                                 "frames 1\n"
                                 "tap BackToMainMenu\n"
                                 "until button OpenSettings tappable timeout 2\n"
                                 "tap OpenSettings\n"
                                 "frames 1\n"
                                 "toggle BackupControllerToggle\n"
                                 "frames 1\n"
                                 "expect state useBackupController == true\n"
                                 "tap CloseSettings\n"
                                 "frames 1\n"
                                 "tap SelectScreen\n" +
                                 kMissOnLeftAlt + "expect state fatigue > 49\n");
    // A script stops at its first failed line, so exit code 0 means that each expectation held, in
    // both runs.
    EXPECT_EQ(run.exitCode, 0) << Transcript(run);
}

// The flag sets the same choice that the options show, so the player can undo it there for the
// rest of the launch.
TEST(BackupControllerChoice, AfterTheFlagTheOptionsShowTheOlderControllerChosenAndOneTapTurnsItOff) {
    e2e::TempDataDir data;
    // The "ui" reply has to come before the toggle, as it is the record of the state that the flag
    // produced. After the tap the state must read false.
    const auto run = RunGame({"--headless", "--seed", "4", "--data-dir", data.path().string(), "--set",
                              "consentAsked=1", "--set", "tutorialComplete=1", "--controller", "backup"},
                             "frames 1\n"
                             "tap OpenSettings\n"
                             "frames 1\n"
                             "ui\n"
                             "toggle BackupControllerToggle\n"
                             "frames 1\n"
                             "expect state useBackupController == false\n");
    EXPECT_EQ(run.exitCode, 0) << Transcript(run);
    // The only "ui" reply in this run was given before the tap, so finding the toggle on here
    // shows what the options displayed when they were first opened.
    EXPECT_NE(LineWith(run, R"({"name":"BackupControllerToggle","on":true})"), "") << Transcript(run);
}

}  // namespace
