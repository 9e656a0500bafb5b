/*
 * Launches the game with command-line flags, often with a script of console commands, and checks
 * its exit code, its JSON reply lines, its error text and the files it writes. RunGame feeds a
 * script that ends at the first failing command, RunConsole feeds an interactive session that
 * carries on, and RunGameWithoutDisplay serves the tests that draw or lack a screen. Exit code 0
 * means success, 1 a failed command or a window that could not open, and 2 a command line that was
 * refused. Tests that need saved data or image files make their own TempDataDir, so they depend on
 * no order among themselves.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "RunGame.h"
#include "platform/console/JsonWriter.h"

namespace {

using e2e::LineWith;
using e2e::RunGame;

// The script has ten lines but gives eight replies: the comment line gives none, and quit ends the
// run before the last line is reached. If quit did not stop the script, the huge frames command
// would add a ninth reply or fail.
TEST(Console, ScriptRepliesWithOneJsonLinePerCommand) {
    e2e::TempDataDir data;
    const auto run = RunGame({"--headless", "--seed", "7", "--data-dir", data.path().string(), "--set", "gold=77"},
                             "# a comment line\n"
                             "frames 3\n"
                             "wait 0.5\n"
                             "expect state scene == 0\n"
                             "stored gold\n"
                             "stored neverWritten\n"
                             "state\n"
                             "ui\n"
                             "quit\n"
                             "frames 1000000\n");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // This has to be an ASSERT because the checks below index into the lines.
    ASSERT_EQ(run.lines.size(), 8u) << run.errors;
    EXPECT_EQ(run.lines[0], R"({"frames":3,"frame":3})");
    // Half a second of wait is reported as 30 frames, so one second of game time is 60 steps.
    EXPECT_NE(run.lines[1].find(R"("frames":30)"), std::string::npos) << run.lines[1];
    // The value comes from the --set flag, while a key that was never written is answered as
    // missing rather than as zero, and that answer is not a failure.
    EXPECT_NE(LineWith(run, R"({"key":"gold","value":77,"saved":true})"), "");
    EXPECT_NE(LineWith(run, R"({"key":"neverWritten","missing":true})"), "");
    EXPECT_NE(LineWith(run, R"("timeScale":1)"), "");
    EXPECT_NE(LineWith(run, R"({"scene":0,"buttons":[)"), "");
    EXPECT_EQ(run.lines.back(), R"({"quit":true})");
}

// The menu is scene 0, so waiting for scene 3 has to time out. The tap and the last frames command
// must then leave no reply.
TEST(Console, AScriptStopsAtItsFirstFailureAndSaysWhichLine) {
    e2e::TempDataDir data;
    const auto run = RunGame({"--headless", "--data-dir", data.path().string()},
                             "frames 1\n"
                             "# the menu is up\n"
                             "until state scene == 3 timeout 0.25\n"
                             "tap NoSuchButton\n"
                             "frames 1\n");
    EXPECT_EQ(run.exitCode, 1);
    // One reply is for the frames command and one for the until that failed; the comment between
    // them gives none.
    ASSERT_EQ(run.lines.size(), 2u) << e2e::Transcript(run);
    EXPECT_NE(run.lines[1].find(R"("error":"timed out after 0.25)"), std::string::npos) << run.lines[1];
    EXPECT_NE(run.lines[1].find(R"("line":3)"), std::string::npos) << run.lines[1];
    EXPECT_NE(run.errors.find("the script stopped at line 3 (until state scene == 3 timeout 0.25)"), std::string::npos)
        << run.errors;
}

// Here each of the three commands is answered even though the first two fail. The exit code still
// ends as 1, so a later success does not hide an earlier failure.
TEST(Console, AnInteractiveConsoleGoesOnAfterAFailure) {
    e2e::TempDataDir data;
    const auto run = e2e::RunConsole({"--headless", "--data-dir", data.path().string()},
                                     "tap NoSuchButton\n"
                                     "bogus\n"
                                     "frames 1\n");
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.lines.size(), 3u) << e2e::Transcript(run);
    EXPECT_NE(run.lines[0].find(R"("error":"no button or toggle named NoSuchButton is shown")"), std::string::npos);
    EXPECT_NE(run.lines[1].find(R"("line":2)"), std::string::npos) << run.lines[1];
    EXPECT_NE(run.lines[2].find(R"({"frames":1,)"), std::string::npos) << run.lines[2];
}

// The first three commands hold different kinds of broken UTF-8: bytes that can never occur in it,
// a lead byte with nothing after it, and a three-byte character cut off after two. The fourth
// holds a complete two-byte character. A refusal must not echo the raw bytes, or the reply itself
// would stop being valid UTF-8.
TEST(Console, EveryReplyIsValidUtf8AndBadBytesAreRefused) {
    e2e::TempDataDir data;
    const auto run = e2e::RunConsole({"--headless", "--data-dir", data.path().string()},
                                     "tap \xff\xfeGold\n"
                                     "stored \xc3\n"
                                     "expect text \"\xe2\x82\" == \"x\"\n"
                                     "stored caf\xc3\xa9\n");
    ASSERT_EQ(run.lines.size(), 4u) << e2e::Transcript(run);
    for (const std::string& line : run.lines) {
        EXPECT_TRUE(console::IsValidUtf8(line)) << line;
        EXPECT_EQ(line.front(), '{');
    }
    // The refusals are the replies at 0 to 2; the fourth reply is checked apart because its text
    // must come back unchanged.
    for (int index : {0, 1, 2}) {
        EXPECT_NE(run.lines[static_cast<std::size_t>(index)].find("not valid UTF-8"), std::string::npos)
            << run.lines[static_cast<std::size_t>(index)];
    }
    EXPECT_NE(run.lines[3].find("caf\xc3\xa9"), std::string::npos) << "good UTF-8 is kept as it is";
}

// The count is the largest 32-bit signed value, so it still reads as a number and is turned down
// by the cap, not by the parser. At 60 frames a second, 108000 frames are 1800 seconds, or half an
// hour of game time.
TEST(Console, FramesHasTheSameCapAsWaitAndUntil) {
    e2e::TempDataDir data;
    const auto run = RunGame({"--headless", "--data-dir", data.path().string()}, "frames 2147483647\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(LineWith(run, "frames takes at most 108000 frames"), "") << e2e::Transcript(run);
}

// The until line makes sure the question is up before ui lists the buttons; without it the tap
// could reach an uncovered menu. The exit code is 1 because the last tap is refused.
TEST(Console, ATapOnACoveredButtonIsRefusedAndUiMarksIt) {
    e2e::TempDataDir data;
    // A fresh install opens the advert question over the menu.
    const auto run = RunGame({"--headless", "--data-dir", data.path().string()},
                             "until button GiveConsent0 tappable timeout 5\n"
                             "ui\n"
                             "tap OpenTutorialScreen\n");
    EXPECT_EQ(run.exitCode, 1);
    const std::string ui = LineWith(run, R"({"scene":0,"buttons":[)");
    EXPECT_NE(ui.find(R"("name":"OpenTutorialScreen","label")"), std::string::npos) << ui;
    // One button's entry in the reply.
    const auto entry = [&ui](const std::string& name) {
        // Searches for the name with its closing quote, so a longer name that begins the same way
        // does not match, then cuts at the next closing brace. That holds as long as a button's
        // entry has no nested braces. An unknown name gives an empty string.
        const auto begin = ui.find(R"({"name":")" + name + "\"");
        return begin == std::string::npos ? std::string() : ui.substr(begin, ui.find('}', begin) - begin);
    };
    EXPECT_NE(entry("OpenTutorialScreen").find(R"("covered":true)"), std::string::npos) << ui;
    // An empty entry would pass this check too, but the script reaches ui only after GiveConsent0
    // was found tappable.
    EXPECT_EQ(entry("GiveConsent0").find("covered"), std::string::npos) << "the consent answers are on top: " << ui;
    EXPECT_NE(LineWith(run, R"("error":"OpenTutorialScreen is covered by)"), "") << e2e::Transcript(run);
}

// A refused command line exits with 2, which sets it apart from the 1 of a script that fails while
// running.
TEST(CommandLine, BadFlagsGetAClearMessageAndExitCodeTwo) {
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    // Several rows sit just past a rule: 9 is above the last scene, 0 below the lowest frame rate,
    // 8 below the smallest icon, and 5x is a number with a tail. /tmp exists but is a directory,
    // so opening it as a script must fail as a missing file does. The gamesPlayed row appears
    // twice because one message must both refuse the key and name the lower-case one.
    const Case cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--headless"}, "--headless needs --script FILE or --console"},
        {{"--seed", "many"}, "--seed needs a whole number"},
        {{"--size", "10x10"}, "--size needs WIDTHxHEIGHT"},
        {{"--scene", "9"}, "--scene needs a scene number from 0 to 4"},
        {{"--set", "gold"}, "--set needs KEY=VALUE"},
        {{"--fps", "0"}, "--fps needs a whole number of frames a second from 10 to 240"},
        {{"--renderer", "vulkan"}, "--renderer needs software, opengl or auto"},
        {{"--controller", "sideways"}, "--controller needs main or backup"},
        {{"--ad-fill", "1.5"}, "--ad-fill needs a number from 0 to 1"},
        {{"--ad-latency", "soon"}, "--ad-latency needs a number from 0 to 60"},
        {{"--headless", "--script", "/nonexistent/script.txt"}, "cannot read the script"},
        {{"--headless", "--script", "/tmp"}, "cannot read the script"},
        {{"--headless", "--autoplay", "--scene", "0"}, "--autoplay plays a run"},
        {{"--headless", "--autoplay", "--scene", "2"}, "--autoplay plays a run"},
        {{"--set", "gamesPlayed=7"}, "--set knows no key \"gamesPlayed\""},
        {{"--set", "gamesPlayed=7"}, "gamesplayed"},
        {{"--set", " gold=5"}, "--set knows no key \" gold\""},
        {{"--set", "gold=5x"}, "--set needs KEY=VALUE with a whole 32-bit VALUE"},
        {{"--write-icon", "icon.png", "--icon-size", "8"}, "--icon-size needs a whole number of pixels from 16"},
        {{"--icon-maskable"}, "--icon-size and --icon-maskable need --write-icon FILE"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.message);
        const auto run = RunGame(testCase.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.errors.find(testCase.message), std::string::npos) << run.errors;
        // The reason is not buried above the whole of --help: it comes first, and a
        // flag the game could not read ends with where the flags are listed.
        EXPECT_EQ(run.errors.rfind("parry-pirate: ", 0), 0u) << run.errors;
        EXPECT_EQ(run.errors.find("usage:"), std::string::npos) << run.errors;
        EXPECT_EQ(run.errors.find("console commands:"), std::string::npos) << run.errors;
        // The newline at the start makes the hint stand on a line of its own, and ends_with makes
        // it the last thing printed.
        const std::string hint = "\nparry-pirate --help lists the flags\n";
        // An unreadable script is the exception: its flags were understood, so pointing to the
        // list of flags would not help. The string_view compares the characters, where comparing
        // two const char pointers would compare addresses.
        const bool scriptUnread = std::string_view(testCase.message) == "cannot read the script";
        EXPECT_EQ(run.errors.ends_with(hint), !scriptUnread) << run.errors;
        // The refusal goes to the error text alone, so a program reading the replies sees none.
        EXPECT_TRUE(run.lines.empty()) << e2e::Transcript(run);
    }
}

// Key names are case-sensitive: --set refuses gamesPlayed in the table above, while --set-any
// stores it exactly as typed and the stored command finds it under that spelling.
TEST(CommandLine, HelpListsTheSavedKeysAndSetAnyTakesAnyKey) {
    const auto help = RunGame({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    const std::string text = e2e::Transcript(help);
    for (const char* key :
         {"--set-any", "gold", "gamesplayed", "TutorialMarkers_ON", "character7_Owned", "weapon18_Owned"}) {
        EXPECT_NE(text.find(key), std::string::npos) << key;
    }
    e2e::TempDataDir data;
    const auto run = RunGame({"--headless", "--data-dir", data.path().string(), "--set-any", "gamesPlayed=7"},
                             "stored gamesPlayed\n");
    EXPECT_EQ(run.exitCode, 0) << e2e::Transcript(run);
    EXPECT_NE(LineWith(run, R"({"key":"gamesPlayed","value":7,"saved":true})"), "") << e2e::Transcript(run);
}

// Both launches share one data directory, and the second passes no --set, so the 12 it reports can
// only come from what the first one saved.
TEST(CommandLine, SavedValuesSurviveIntoTheNextLaunch) {
    e2e::TempDataDir data;
    const auto first = RunGame({"--headless", "--data-dir", data.path().string(), "--set", "highscore=12"}, "quit\n");
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    const auto second = RunGame({"--headless", "--data-dir", data.path().string()}, "stored highscore\n");
    EXPECT_EQ(second.exitCode, 0) << second.errors;
    EXPECT_NE(LineWith(second, R"({"key":"highscore","value":12,"saved":true})"), "");
}

TEST(Display, OffscreenRunsDrawAndSaveScreenshotsWithoutADisplay) {
    e2e::TempDataDir data;
    const auto shot = data.path() / "menu.png";
    const auto run =
        e2e::RunGameWithoutDisplay({"--offscreen", "--size", "360x640", "--data-dir", data.path().string()},
                                   "frames 3\nscreenshot " + shot.string() + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::ifstream png(shot, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    // A PNG starts with an 8-byte signature and a 25-byte header chunk, 33 bytes together. Asking
    // for more than that keeps the reads at offsets 16 to 23 inside the string.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // Joins four bytes with the highest first, as PNG stores its numbers: 00 00 01 68 gives 256 +
    // 104 = 360. The casts matter because a plain char may be signed, and the 0x80 in 640 (00 00
    // 02 80) would then turn negative.
    const auto bigEndian = [&bytes](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    // The width follows the signature (8 bytes), the chunk length (4) and the chunk type (4),
    // which puts it at 16; the height comes 4 bytes later.
    EXPECT_EQ(bigEndian(16), 360) << "width from the header chunk";
    EXPECT_EQ(bigEndian(20), 640) << "height from the header chunk";
}

TEST(Display, TheIconComesAtTheAskedSizeAndItsMaskableFormFillsItsSquare) {
    // The installed page's icons: the plain one round on a clear square, the maskable
    // one on a full dark square with the ring inside the circle a launcher keeps.
    struct Pixel {
        int r, g, b, a;
    };
    struct Icon {
        std::vector<std::string> flags;
        int size;
        Pixel corner;
        Pixel topMiddle;  // a fiftieth of the width below the top edge
    };
    // The sampled points tell the two forms apart: the plain icon is clear in the corner and
    // coloured near the top edge, while the maskable one has the same opaque background at both.
    const Icon icons[] = {
        {{"--icon-size", "192"}, 192, {0, 0, 0, 0}, {196, 140, 28, 255}},
        {{"--icon-size", "512", "--icon-maskable"}, 512, {8, 14, 26, 255}, {8, 14, 26, 255}},
    };
    e2e::TempDataDir data;
    for (const Icon& icon : icons) {
        SCOPED_TRACE(icon.size);
        const auto file = data.path() / "icon.png";
        std::vector<std::string> arguments{"--write-icon", file.string()};
        arguments.insert(arguments.end(), icon.flags.begin(), icon.flags.end());
        const auto run = e2e::RunGameWithoutDisplay(arguments, "");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        // libpng's simplified reader needs the version set before it begins, and the output format
        // set between begin and finish. The buffer is sized after the format because
        // PNG_IMAGE_SIZE depends on it: a 192 by 192 RGBA picture takes 147456 bytes.
        png_image picture{};
        picture.version = PNG_IMAGE_VERSION;
        ASSERT_NE(png_image_begin_read_from_file(&picture, file.string().c_str()), 0) << picture.message;
        picture.format = PNG_FORMAT_RGBA;
        std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(picture));
        ASSERT_NE(png_image_finish_read(&picture, nullptr, pixels.data(), 0, nullptr), 0) << picture.message;
        EXPECT_EQ(picture.width, static_cast<unsigned>(icon.size));
        EXPECT_EQ(picture.height, static_cast<unsigned>(icon.size));
        const auto at = [&](int x, int y) {
            // Rows lie one after another with 4 bytes a pixel. In the 192 icon the point (96, 3)
            // starts at byte (3 * 192 + 96) * 4 = 2688.
            const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * picture.width + x) * 4];
            return Pixel{p[0], p[1], p[2], p[3]};
        };
        // Allows 8 steps of difference in each channel, so a wanted red of 196 accepts 188 to 204.
        const auto near = [](Pixel got, Pixel want) {
            return std::abs(got.r - want.r) <= 8 && std::abs(got.g - want.g) <= 8 && std::abs(got.b - want.b) <= 8 &&
                   std::abs(got.a - want.a) <= 8;
        };
        const Pixel corner = at(1, 1);
        // The division drops the remainder: 192 / 50 samples row 3 and 512 / 50 samples row 10.
        const Pixel top = at(icon.size / 2, icon.size / 50);
        EXPECT_TRUE(near(corner, icon.corner)) << corner.r << "," << corner.g << "," << corner.b << "," << corner.a;
        EXPECT_TRUE(near(top, icon.topMiddle)) << top.r << "," << top.g << "," << top.b << "," << top.a;
    }
}

// The first screenshot is asked for before any frames command. Storing consentAsked=1 keeps the
// advert question from opening over the menu.
TEST(Display, AScreenshotBeforeTheFirstFrameShowsTheMenu) {
    e2e::TempDataDir data;
    const auto first = data.path() / "first.png";
    const auto later = data.path() / "later.png";
    const auto run = e2e::RunGameWithoutDisplay(
        {"--offscreen", "--size", "360x640", "--data-dir", data.path().string(), "--set", "consentAsked=1"},
        "screenshot " + first.string() + "\nframes 1\nscreenshot " + later.string() + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const auto size = [](const std::filesystem::path& path) { return std::filesystem::file_size(path); };
    // A solid frame packs into a few hundred bytes; the menu does not.
    EXPECT_GT(size(first), size(later) / 2) << "the first screenshot is nearly empty";
}

TEST(Display, TheSameSeedDrawsTheSameFrameByteForByte) {
    // Offscreen frames are what golden-image checks compare: a run must not draw
    // anything that its seed and the fixed step do not decide.
    const auto shoot = [](const e2e::TempDataDir& data) {
        const auto shot = data.path() / "run.png";
        const auto run = e2e::RunGameWithoutDisplay({"--offscreen", "--seed", "5", "--size", "270x480", "--data-dir",
                                                     data.path().string(), "--set", "consentAsked=1", "--scene", "1"},
                                                    "frames 150\nscreenshot " + shot.string() + "\n");
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        std::ifstream png(shot, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    };
    e2e::TempDataDir first;
    e2e::TempDataDir second;
    const std::string a = shoot(first);
    const std::string b = shoot(second);
    // Two missing screenshots would both read as empty strings and compare equal, so emptiness is
    // ruled out first.
    ASSERT_FALSE(a.empty());
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole PNG files, as EXPECT_EQ
    // would.
    EXPECT_TRUE(a == b) << "two runs of seed 5 drew different frames";
}

// With neither --headless nor --offscreen the game needs a window, and its failure to get one must
// point to a flag that works without it.
TEST(Display, AWindowedRunWithoutADisplayNamesTheWaysOut) {
    e2e::TempDataDir data;
    const auto run = e2e::RunGameWithoutDisplay({"--data-dir", data.path().string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("--headless"), std::string::npos) << run.errors;
}

// The flags are valid here, so the refusal is a reply to the screenshot command with exit code 1,
// not a refused command line with 2.
TEST(Display, HeadlessRunsCannotTakeScreenshots) {
    e2e::TempDataDir data;
    const auto run = RunGame({"--headless", "--data-dir", data.path().string()},
                             "screenshot " + (data.path() / "x.png").string() + "\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(LineWith(run, "use --offscreen"), "") << (run.lines.empty() ? "" : run.lines[0]);
}

}  // namespace
