// The player's own settings, driven through the options as a player would: each one
// is still there after a restart, a key already taken is refused, and a chosen key
// reaches the game as the key it stands for.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "RunGame.h"

namespace {

using e2e::LineWith;
using e2e::RunGame;
using e2e::Transcript;

// Starts from the menu. The frame after the tap lets the options panel open before a script
// touches its buttons.
constexpr const char* kOpenOptions =
    "frames 1\n"
    "tap OpenSettings\n"
    "frames 1\n";

// The settings under test are not among those passed here, so a second launch on the same
// directory can only get them from what the first one saved.
std::vector<std::string> Launch(const e2e::TempDataDir& data) {
    return e2e::HeadlessLaunch(data, 5, {"consentAsked=1", "tutorialComplete=1"});
}

// The first launch makes the change and ends; the second, on the same directory, makes none and
// only looks. The value is checked both in the state and in what the panel shows, since one could
// be restored without the other.
TEST(PlayerSettings, EachSurvivesARestartAndShowsAsItIs) {
    // `change` runs in the first launch; the other scripts run in the second. `tagline` has a
    // default, so a row names it only when its change alters the menu's line, as the new attack
    // key does.
    struct Row {
        const char* name;
        const char* change;  // on the options panel
        const char* after;   // on the options panel of the next launch
        const char* shown;   // a line of `ui` there
        const char* tagline = "expect text Tagline == \"X ATTACKS  -  Z PARRIES\"\n";  // on the menu, before
    };
    // A tap moves a volume by 10, from 100 at the start, so three taps leave the music at 70. The
    // effects get eleven taps down and one up: ten reach 0, the eleventh has to stay there, and
    // the one up gives 10. Without that floor the sum would be -10 + 10 = 0. The key and gamepad
    // rows also check that the neighbouring choice, `parryKey` or `pauseKey`, keeps its default.
    const Row rows[] = {
        {"music volume", "tap MusicVolumeDown\ntap MusicVolumeDown\ntap MusicVolumeDown\n",
         "expect state musicVolume == 70\nexpect text MusicVolumeLabel == \"Music 70 %\"\n",
         R"({"name":"MusicVolumeLabel","text":"Music 70 %")"},
        {"effects volume, down to nothing and up one step",
         "tap EffectsVolumeDown\ntap EffectsVolumeDown\ntap EffectsVolumeDown\ntap EffectsVolumeDown\n"
         "tap EffectsVolumeDown\ntap EffectsVolumeDown\ntap EffectsVolumeDown\ntap EffectsVolumeDown\n"
         "tap EffectsVolumeDown\ntap EffectsVolumeDown\ntap EffectsVolumeDown\ntap EffectsVolumeUp\n",
         "expect state effectsVolume == 10\n", R"({"name":"EffectsVolumeLabel","text":"Effects 10 %")"},
        {"reduce motion", "toggle ReduceMotionToggle\n", "expect state reduceMotion == true\n",
         R"({"name":"ReduceMotionToggle","on":true})"},
        {"larger text", "toggle LargerTextToggle\n", "expect state largerText == true\nexpect state textScale > 1.2\n",
         R"({"name":"LargerTextToggle","on":true})"},
        {"a key of the player's choosing",
         "tap OpenKeys\nframes 1\ntap ChooseAttackKey\nframes 1\npress Space\nframes 1\n",
         "expect state attackKey == Space\nexpect state parryKey == Z\ntap OpenKeys\nframes 1\n", R"("text":"SPACE")",
         "expect text Tagline == \"SPACE ATTACKS  -  Z PARRIES\"\n"},
        {"a gamepad button of the player's choosing",
         "tap OpenKeys\nframes 1\ntap ChoosePauseButton\nframes 1\npress PadY\nframes 1\n",
         "expect state pauseButton == PadY\nexpect state pauseKey == Escape\ntap OpenKeys\nframes 1\n",
         R"("text":"Y")"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // One directory per row, shared by the row's two launches, so a setting changed in one row
        // cannot be what another row finds.
        e2e::TempDataDir data;
        const auto first = RunGame(Launch(data), std::string(kOpenOptions) + row.change + "frames 1\n");
        ASSERT_EQ(first.exitCode, 0) << Transcript(first);
        // The tagline is on the menu, so it is checked before the options are opened. `ui` comes
        // last because a row's `after` may first have to open the keys panel, where `shown` is
        // found.
        const auto second =
            RunGame(Launch(data), std::string("frames 1\n") + row.tagline + kOpenOptions + row.after + "ui\n");
        EXPECT_EQ(second.exitCode, 0) << Transcript(second);
        EXPECT_NE(LineWith(second, row.shown), "") << Transcript(second);
    }
}

// The sliders are heard at once, on the music playing now and on every effect, and
// again from the start of the next launch.
TEST(PlayerSettings, TheVolumesAreHeardAtOnceAndAfterARestart) {
    e2e::TempDataDir data;
    // One tap down gives 90 %, and 0.45 * 0.9 = 0.405. Two taps give 80 %, and 0.6 * 0.8 = 0.48.
    // The comma that ends the click's fragment keeps 0.48 from matching a longer number such as
    // 0.485.
    constexpr const char* kLevels = R"("MenuMusic":0.405)";
    constexpr const char* kClick = R"("Click":0.48,)";
    const auto first = RunGame(Launch(data), std::string(kOpenOptions) +
                                                 "tap MusicVolumeDown\ntap EffectsVolumeDown\ntap EffectsVolumeDown\n"
                                                 "frames 1\nstate\n");
    ASSERT_EQ(first.exitCode, 0) << Transcript(first);
    EXPECT_NE(LineWith(first, kLevels), "") << "music at 90 % of its 0.45\n" << Transcript(first);
    EXPECT_NE(LineWith(first, kClick), "") << "effects at 80 % of the click's 0.6\n" << Transcript(first);
    // Nothing is tapped here and the options stay closed, so the levels have to be right from the
    // saved volumes alone, one frame after the start.
    const auto second = RunGame(Launch(data), "frames 1\nstate\n");
    EXPECT_NE(LineWith(second, kLevels), "") << Transcript(second);
    EXPECT_NE(LineWith(second, kClick), "") << Transcript(second);
}

// Without a mouse: the keyboard's Down moves the highlight through the options,
// Right moves it from a slider's - to its +, and Enter presses what is lit.
TEST(PlayerSettings, TheKeyboardReachesAndChangesThem) {
    e2e::TempDataDir data;
    // `lit` is the button that is highlighted after the key, not the one the key was pressed on.
    struct Step {
        const char* key;
        const char* lit;
    };
    // Enter leaves the highlight where it is. Right goes to the music's +, and the next Down stays
    // in that column and lands on the effects' +, not on their -. From there Down goes on to the
    // single toggles.
    const Step steps[] = {{"Down", "SoundToggle"},        {"Down", "MusicVolumeDown"},    {"Enter", "MusicVolumeDown"},
                          {"Right", "MusicVolumeUp"},     {"Down", "EffectsVolumeUp"},    {"Down", "TutorialToggle"},
                          {"Down", "ReduceMotionToggle"}, {"Enter", "ReduceMotionToggle"}};
    std::string script = kOpenOptions;
    for (const Step& step : steps) {
        script += std::string("press ") + step.key + "\nframes 1\nexpect state lit == " + step.lit + "\n";
    }
    // Enter was pressed once on the music's -, so 100 becomes 90. Passing over the other buttons
    // must not press them.
    script += "expect state musicVolume == 90\nexpect state reduceMotion == true\n";
    const auto run = RunGame(Launch(data), script);
    EXPECT_EQ(run.exitCode, 0) << Transcript(run);
}

// A refused key does not end the wait: the prompt names what the key already does and goes on
// listening, so Z, Left and Enter can be tried one after another. Left and Enter are refused
// although they are not the letters shown in the tagline.
TEST(PlayerSettings, AKeyAlreadyTakenIsRefusedAndResetKeysBringsBackTheDefaults) {
    e2e::TempDataDir data;
    // The order matters. Parry has to move to Q before attack can take Z, and this leaves both
    // keys off their defaults for ResetKeys to bring back. The gamepad wait is ended with the
    // cancel button, the other way out besides Escape, and leaves `attackButton` at PadA.
    const auto run = RunGame(Launch(data), std::string(kOpenOptions) +
                                               "tap OpenKeys\n"
                                               "frames 1\n"
                                               // Z parries: attack keeps X, and the prompt asks again.
                                               "tap ChooseAttackKey\n"
                                               "frames 1\n"
                                               "expect text KeyPromptText contains \"Press a key for ATTACK\"\n"
                                               "press Z\n"
                                               "frames 1\n"
                                               "expect state choosingKey == true\n"
                                               "expect text KeyPromptText contains \"Z PARRIES\"\n"
                                               "press Left\n"
                                               "frames 1\n"
                                               "expect text KeyPromptText contains \"LEFT PARRIES\"\n"
                                               "press Enter\n"
                                               "frames 1\n"
                                               "expect text KeyPromptText contains \"ENTER PRESSES\"\n"
                                               "expect state attackKey == X\n"
                                               // Escape gives up the wait and changes nothing.
                                               "press Escape\n"
                                               "frames 1\n"
                                               "expect state choosingKey == false\n"
                                               "expect text KeysNote == \"Nothing changed.\"\n"
                                               "expect state attackKey == X\n"
                                               // Once parry has moved away, Z is free for attack.
                                               "tap ChooseParryKey\n"
                                               "frames 1\n"
                                               "press Q\n"
                                               "frames 1\n"
                                               "tap ChooseAttackKey\n"
                                               "frames 1\n"
                                               "press Z\n"
                                               "frames 1\n"
                                               "expect state attackKey == Z\n"
                                               "expect state parryKey == Q\n"
                                               // A gamepad's button taken by another action.
                                               "tap ChooseAttackButton\n"
                                               "frames 1\n"
                                               "press PadB\n"
                                               "frames 1\n"
                                               "expect text KeyPromptText contains \"PAD B PARRIES\"\n"
                                               "tap CancelKeyChoice\n"
                                               "frames 1\n"
                                               "expect state choosingKey == false\n"
                                               "tap ResetKeys\n"
                                               "frames 1\n"
                                               "expect state attackKey == X\n"
                                               "expect state parryKey == Z\n"
                                               "expect state attackButton == PadA\n"
                                               "stored attackKey\n"
                                               "stored parryKey\n");
    EXPECT_EQ(run.exitCode, 0) << Transcript(run);
    // Keys are stored as numbers: 88 is the character code of X and 90 that of Z. The defaults are
    // checked in the saved data as well, so a reset that changed only the running game would fail.
    EXPECT_NE(LineWith(run, R"({"key":"attackKey","value":88,"saved":true})"), "") << Transcript(run);
    EXPECT_NE(LineWith(run, R"({"key":"parryKey","value":90,"saved":true})"), "") << Transcript(run);
}

// A chosen key is the game's X to the run, the hint and the recording: the recording
// keeps `key X`, as every recording always has.
TEST(PlayerSettings, AChosenKeyPlaysAsTheKeyItStandsForAndIsRecordedSo) {
    e2e::TempDataDir data;
    // The choice is made in a launch of its own, so the recorded run below also depends on the key
    // having been saved.
    const auto choose =
        RunGame(Launch(data), std::string(kOpenOptions) +
                                  "tap OpenKeys\nframes 1\ntap ChooseAttackKey\nframes 1\npress Space\nframes 1\n"
                                  "expect text Tagline == \"SPACE ATTACKS  -  Z PARRIES\"\n");
    ASSERT_EQ(choose.exitCode, 0) << Transcript(choose);

    const std::string recording = (data.path() / "session.rec").string();
    std::vector<std::string> arguments = Launch(data);
    // The two extra flags go after the common ones: record to the file, and go straight into the
    // run.
    arguments.insert(arguments.end(), {"--record", recording, "--scene", "1"});
    // X is pressed first and Space second, with a frame after each so that they are handled apart.
    // The hint has to name Space, the key the player chose.
    const auto run = RunGame(arguments,
                             "until button AttackButton tappable timeout 5\n"
                             "expect text KeysHint contains \"Space or Right attacks\"\n"
                             "press X\n"
                             "frames 1\n"
                             "press Space\n"
                             "frames 1\n");
    ASSERT_EQ(run.exitCode, 0) << Transcript(run);
    // Read only after RunGame has returned, when the game has ended and the recording is complete.
    std::ifstream file(recording);
    std::stringstream text;
    text << file.rdbuf();
    int attacks = 0;
    std::string line;
    while (std::getline(text, line)) {
        // The size check comes first because `line.size() - 6` is unsigned and would wrap round on
        // a shorter line. Only the end of the line is compared, so whatever stands before the key
        // does not matter.
        if (line.size() > 6 && line.compare(line.size() - 6, 6, " key X") == 0) ++attacks;
    }
    // Two would mean that the old X still attacks beside Space; none would mean that the press of
    // Space was not recorded as the game's own X.
    EXPECT_EQ(attacks, 1) << "X no longer attacks; Space does, as key X\n" << text.str();
}

}  // namespace
