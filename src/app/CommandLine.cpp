/*
 * Turns the program's arguments into an Options value or a single error message, and holds the
 * texts that explain the flags. ParseCommandLine reads the arguments from left to right, with
 * small parsers that accept a value only when the whole of it makes sense, and checks how the
 * flags fit together once all of them are read. The help text is put together from OptionsHelp,
 * the wrapped list of saved keys and the console's own help. That key list also goes into the
 * error for a misspelt --set key. Nothing here opens a file or starts anything: the result is
 * plain data for the caller to act on.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "flow/Scene.h"
#include "platform/console/CommandsHelp.h"
#include "state/DailyVoyage.h"
#include "state/StoredKeys.h"

namespace app {

namespace {
// Accepts the text only if the number fills it to the last character, so "12x" is refused because
// from_chars stops at the x. A leading space or plus sign is refused too, and so is a minus sign
// when Number is unsigned. A number too large for Number comes back as an error in ec, not wrapped
// round. On failure value keeps what the caller put in it.
template <class Number>
bool ParseWhole(const std::string& text, Number& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && result.ec == std::errc{} && result.ptr == text.data() + text.size();
}

// The built-in player's skill by name, or a number from 1 (perfect) to 0 (clumsy).
bool ParseSkill(const std::string& text, double& skill) {
    struct Named {
        const char* name;
        double skill;
    };
    // The names are tried before the number and must match exactly, capitals included: "good"
    // gives 0.75, while "Good" goes on to strtod and is refused there.
    constexpr Named kNamed[] = {{"perfect", 1.0}, {"good", 0.75}, {"fair", 0.5}, {"clumsy", 0.0}};
    for (const Named& named : kNamed) {
        if (text == named.name) {
            skill = named.skill;
            return true;
        }
    }
    // strtod reads nothing from an empty text and leaves end at its start, which is also its end,
    // so the test below would take it for a valid 0. This line is what makes "--autoplay=" an
    // error instead of the clumsiest player.
    if (text.empty()) return false;
    char* end = nullptr;
    skill = std::strtod(text.c_str(), &end);
    // Unread characters leave end short of the text's end, so "0.5x" fails. A NaN fails as well,
    // because both comparisons with it are false. By then skill has been overwritten, so a caller
    // must not use it after a false return.
    return end == text.c_str() + text.size() && skill >= 0.0 && skill <= 1.0;
}

// Reads any finite number and leaves the range to the caller. The isfinite test matters for that:
// callers refuse a value with "below the least or above the most", and a NaN would pass such a
// test because both comparisons are false.
bool ParseFraction(const std::string& text, double& number) {
    if (text.empty()) return false;
    char* end = nullptr;
    number = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(number);
}

// The limits, both ends included, that ParseCommandLine checks. The error messages and OptionsHelp
// spell the same numbers out as text, so a limit changed here has to be changed there too.
constexpr int kSmallestSide = 100;
constexpr int kLargestSide = 8192;
constexpr double kSlowestReplay = 0.25;
constexpr double kFastestReplay = 16.0;
constexpr int kSlowestRate = 10;
constexpr int kSmallestIcon = 16;
constexpr int kLargestIcon = 1024;
constexpr int kFastestRate = 240;
}  // namespace

namespace {
// The saved keys, wrapped to the width of the usage text.
std::string KeyList() {
    // A line starts as one space and every key brings another before it, so keys begin at column
    // 2, like the flags in the options list.
    std::string list;
    std::string line = " ";
    for (const std::string& key : game::StoredKeys::All()) {
        // The 1 is the space before the key. With 70 characters on the line, a key of 7 makes 78
        // and still fits, while a key of 8 would make 79 and starts a new line.
        if (line.size() + key.size() + 1 > 78) {
            list += line + "\n";
            line = " ";
        }
        line += " " + key;
    }
    // The loop stores a line only when the next key overflows it, so the last one is still waiting
    // here.
    return list + line + "\n";
}
}  // namespace

// One string literal, so the pointer stays valid for the whole run. Nothing ties the text to
// ParseCommandLine: a new flag, default or limit has to be written in both places.
const char* OptionsHelp() {
    return "options:\n"
           "  FILE.rec            play a recording back, as --replay FILE does\n"
           "  --headless          no window and no sound; needs --script, --console or --autoplay\n"
           "  --offscreen         draw without a display (for screenshots)\n"
           "  --script FILE       run the automation commands in FILE, then exit\n"
           "  --console           read automation commands from standard input\n"
           "  --seed N            seed every random draw of the game (the voyage of the day\n"
           "                      has the day's own seed)\n"
           "  --day YYYY-MM-DD    the day the game is told, instead of the clock's (UTC), for\n"
           "                      the voyage of the day; it stays until the console's day\n"
           "  --data-dir DIR      keep saved progress in DIR\n"
           "  --size WxH          window (or screen) size in pixels; by default a window opens\n"
           "                      as it was last, or portrait to fit the display (540x960 without one)\n"
           "  --scene N           start in scene N (0 menu, 1 game, 2 and 3 tutorial, 4 trials)\n"
           "  --set KEY=VALUE     store a saved value before start-up (repeatable); KEY is\n"
           "                      one of the keys listed below\n"
           "  --set-any KEY=VALUE the same for any key at all, known to the game or not\n"
           "  --controller NAME   main (X and Z) or backup (Left Alt and Left Control, with\n"
           "                      a fatigue meter) for the runs\n"
           "  --autoplay[=SKILL]  the built-in player plays a run (in the game scene unless\n"
           "                      --scene says otherwise) until it ends; SKILL is perfect\n"
           "                      (the default), good, fair, clumsy or a number from 1 to 0\n"
           "  --frames N          stop after N frames\n"
           "  --record FILE       record the session (seed, starting progress, every input)\n"
           "                      into FILE when it ends\n"
           "  --replay FILE       play a recording back (headless: as fast as it can) and\n"
           "                      print what it came to; saved progress is not touched\n"
           "  --replay-speed N    in a window, play the recording N times as fast (0.25 to 16)\n"
           "  --fps N             a window's frame rate, from 10 to 240 (default 60)\n"
           "  --renderer NAME     how a window draws: software, opengl or auto (the default)\n"
           "  --ad-fill RATE      share of advert requests answered with a video, 0 to 1\n"
           "  --ad-latency S      seconds an advert request takes to be answered\n"
           "  --network           let a headless or offscreen run fetch the remote text\n"
           "  --developer         put the developer tools (+100 gold) on the options panel\n"
           "  --write-icon FILE   write the game's icon (256x256 PNG) to FILE and exit\n"
           "  --icon-size N       the icon's width and height in pixels, 16 to 1024\n"
           "  --icon-maskable     the icon on a full square, for a launcher to cut its shape from\n"
           "  --help              show this text\n"
           "  --man-page          print this text as the game's manual page (roff) and exit\n"
           "  --version           show the version\n";
}

const char* UsageText() {
    // Built on the first call and kept, because the function hands out a pointer into this string;
    // a plain local would be gone by the time the caller read it.
    static const std::string text = std::string("usage: parry-pirate [options] [FILE.rec]\n\n") + OptionsHelp() +
                                    "\nsaved keys:\n" + KeyList() + "\n" + console::CommandsHelp();
    return text.c_str();
}

std::string BadCommandLineText(const std::string& error) {
    return "parry-pirate: " + error + "\nparry-pirate --help lists the flags\n";
}

// The first error ends the reading, and the options returned with it hold only what came before,
// so the caller has to look at error first. When a flag is repeated the last value wins, except
// that --set and --set-any add to a list and a second recording is refused.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    Options& options = parsed.options;
    // Returns a copy of parsed with the message filled in, so each check can stop the parse with a
    // single return statement.
    const auto fail = [&parsed](std::string message) {
        parsed.error = std::move(message);
        return parsed;
    };
    // These remember that a flag was given where its option has a default and cannot tell by
    // itself: "--scene 0" leaves options.scene just as it was, yet it must still clash with
    // --replay.
    bool sceneGiven = false;
    bool replaySpeedGiven = false;
    bool iconShapeGiven = false;
    bool controllerGiven = false;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& flag = arguments[index];
        // Takes the next argument as the flag's value and moves index past it, so the loop does
        // not read it again as a flag. It takes whatever is there, even a text that starts with
        // dashes. At the end of the list it returns false and leaves out alone, so the messages
        // then show an empty value. The reference flag still names the flag itself, since it was
        // bound before index moved.
        const auto value = [&](std::string& out) {
            if (index + 1 >= arguments.size()) return false;
            out = arguments[++index];
            return true;
        };
        std::string text;
        if (flag == "--headless") {
            options.headless = true;
        } else if (flag == "--offscreen") {
            options.offscreen = true;
        } else if (flag == "--console") {
            options.console = true;
        } else if (flag == "--help" || flag == "-h") {
            options.help = true;
        } else if (flag == "--man-page") {
            options.manPage = true;
        } else if (flag == "--version") {
            options.version = true;
        } else if (flag == "--script") {
            if (!value(text)) return fail("--script needs a file name");
            options.script = text;
        } else if (flag == "--seed") {
            std::uint64_t seed = 0;
            if (!value(text) || !ParseWhole(text, seed))
                return fail("--seed needs a whole number, got \"" + text + "\"");
            options.seed = seed;
        } else if (flag == "--day") {
            // A missing value and a text that ParseDay refuses both end as an empty optional, so
            // one message serves for the two.
            const std::optional<int> day = value(text) ? game::DailyVoyage::ParseDay(text) : std::nullopt;
            if (!day)
                return fail("--day needs a date from 1970-01-01 to 9999-12-31 as YYYY-MM-DD, got \"" + text + "\"");
            options.day = day;
        } else if (flag == "--data-dir") {
            if (!value(text) || text.empty()) return fail("--data-dir needs a directory");
            options.dataDir = text;
        } else if (flag == "--size") {
            if (!value(text)) return fail("--size needs WIDTHxHEIGHT, such as 540x960");
            // The first small x splits the text: "540x960" gives 540 and 960. "540x" leaves an
            // empty height and "1x2x3" leaves "2x3", and ParseWhole refuses both.
            const auto cross = text.find('x');
            int width = 0;
            int height = 0;
            if (cross == std::string::npos || !ParseWhole(text.substr(0, cross), width) ||
                !ParseWhole(text.substr(cross + 1), height) || width < kSmallestSide || height < kSmallestSide ||
                width > kLargestSide || height > kLargestSide) {
                return fail("--size needs WIDTHxHEIGHT with each side from 100 to 8192, got \"" + text + "\"");
            }
            options.width = width;
            options.sizeGiven = true;
            options.height = height;
        } else if (flag == "--scene") {
            int scene = -1;
            if (!value(text) || !ParseWhole(text, scene) || !game::SceneAt(scene)) {
                // The range in the message comes from the first and last entries of kScenes, so it
                // follows that table when scenes are added at its ends.
                return fail("--scene needs a scene number from " +
                            std::to_string(game::BuildIndex(game::kScenes.front())) + " to " +
                            std::to_string(game::BuildIndex(game::kScenes.back())) + ", got \"" + text + "\"");
            }
            options.scene = scene;
            sceneGiven = true;
        } else if (flag == "--controller") {
            if (!value(text) || (text != "main" && text != "backup")) {
                return fail("--controller needs main or backup, got \"" + text + "\"");
            }
            options.controller = text == "backup" ? ControllerChoice::Backup : ControllerChoice::Main;
            controllerGiven = true;
        } else if (flag == "--set" || flag == "--set-any") {
            if (!value(text)) return fail(flag + " needs KEY=VALUE");
            const auto equals = text.find('=');
            // Read wider than it is stored, so that 3000000000 parses and is then refused by the
            // range test. That test is also what makes the cast to int below lossless.
            long long number = 0;
            if (equals == std::string::npos || equals == 0 || !ParseWhole(text.substr(equals + 1), number) ||
                number < INT_MIN || number > INT_MAX) {
                return fail(flag + " needs KEY=VALUE with a whole 32-bit VALUE, got \"" + text + "\"");
            }
            const std::string key = text.substr(0, equals);
            // A misspelt key would be stored where nothing reads it.
            if (flag == "--set" && !game::StoredKeys::IsKnown(key)) {
                return fail("--set knows no key \"" + key + "\" (keys are case-sensitive); the keys are:\n" +
                            KeyList() + "use --set-any to store a key the game does not know");
            }
            options.storedValues.emplace_back(key, static_cast<int>(number));
        } else if (flag == "--autoplay" || flag.rfind("--autoplay=", 0) == 0) {
            double skill = 1.0;
            // "--autoplay" is 10 characters and the equals sign is the 11th, so substr(11) is what
            // follows it: "--autoplay=0.5" gives "0.5". The bare flag means perfect.
            const std::string named = flag.size() > 10 ? flag.substr(11) : "perfect";
            if (!ParseSkill(named, skill)) {
                return fail("--autoplay=SKILL needs perfect, good, fair, clumsy or a number from 0 to 1, got \"" +
                            named + "\"");
            }
            options.autoplay = skill;
        } else if (flag == "--frames") {
            std::uint64_t frames = 0;
            if (!value(text) || !ParseWhole(text, frames) || frames == 0) {
                return fail("--frames needs a whole number of frames above 0, got \"" + text + "\"");
            }
            options.frames = frames;
        } else if (flag == "--record") {
            if (!value(text) || text.empty()) return fail("--record needs a file name");
            options.record = text;
        } else if (flag == "--replay") {
            if (!value(text) || text.empty()) return fail("--replay needs a recording's file name");
            if (options.replay) return fail("one recording at a time: \"" + text + "\" is a second one");
            options.replay = text;
        } else if (flag == "--replay-speed") {
            double speed = 0.0;
            if (!value(text) || !ParseFraction(text, speed) || speed < kSlowestReplay || speed > kFastestReplay) {
                return fail("--replay-speed needs a number from 0.25 to 16, got \"" + text + "\"");
            }
            options.replaySpeed = speed;
            replaySpeedGiven = true;
        } else if (flag == "--fps") {
            int rate = 0;
            if (!value(text) || !ParseWhole(text, rate) || rate < kSlowestRate || rate > kFastestRate) {
                return fail("--fps needs a whole number of frames a second from 10 to 240, got \"" + text + "\"");
            }
            options.framesPerSecond = rate;
        } else if (flag == "--renderer") {
            if (!value(text) || (text != "software" && text != "opengl" && text != "auto")) {
                return fail("--renderer needs software, opengl or auto, got \"" + text + "\"");
            }
            options.renderer = text;
        } else if (flag == "--ad-fill" || flag == "--ad-latency") {
            double number = 0.0;
            // The two flags share this branch and differ in their upper limit and in the option
            // they fill: a share ends at 1, a wait at 60 seconds.
            const double most = flag == "--ad-fill" ? 1.0 : 60.0;
            if (!value(text) || !ParseFraction(text, number) || number < 0.0 || number > most) {
                return fail(flag + " needs a number from 0 to " + (flag == "--ad-fill" ? "1" : "60") + ", got \"" +
                            text + "\"");
            }
            (flag == "--ad-fill" ? options.advertFillRate : options.advertLatency) = number;
        } else if (flag == "--network") {
            options.network = true;
        } else if (flag == "--developer") {
            options.developer = true;
        } else if (flag == "--write-icon") {
            if (!value(text) || text.empty()) return fail("--write-icon needs a file name");
            options.writeIcon = text;
        } else if (flag == "--icon-size") {
            int pixels = 0;
            if (!value(text) || !ParseWhole(text, pixels) || pixels < kSmallestIcon || pixels > kLargestIcon) {
                return fail("--icon-size needs a whole number of pixels from 16 to 1024, got \"" + text + "\"");
            }
            options.iconPixels = pixels;
            iconShapeGiven = true;
        } else if (flag == "--icon-maskable") {
            options.iconMaskable = true;
            iconShapeGiven = true;
        } else if (!flag.empty() && flag.front() != '-') {
            // A recording given by itself, as the file manager opens one.
            if (options.replay) return fail("one recording at a time: \"" + flag + "\" is a second one");
            options.replay = flag;
        } else {
            // An empty argument ends here too: the branch above tests for it first, because
            // front() must not be called on an empty string.
            return fail("unknown option \"" + flag + "\"");
        }
    }
    // The checks on combinations wait until every argument is read, so the order of the flags does
    // not matter: "--replay-speed 2 run.rec" is as good as the other way round.
    if (options.script && options.console) return fail("--script and --console cannot be used together");
    if (options.headless && options.offscreen) return fail("--headless and --offscreen cannot be used together");
    if (replaySpeedGiven && !options.replay) return fail("--replay-speed needs --replay FILE");
    if (iconShapeGiven && !options.writeIcon) return fail("--icon-size and --icon-maskable need --write-icon FILE");
    if (options.replay) {
        // The recording says how the session starts and what happens in it.
        const std::pair<bool, const char*> clashes[] = {
            {options.record.has_value(), "--record"},
            {options.script.has_value(), "--script"},
            {options.console, "--console"},
            {options.autoplay.has_value(), "--autoplay"},
            {sceneGiven, "--scene"},
            {!options.storedValues.empty(), "--set"},
            {options.seed.has_value(), "--seed"},
            {options.sizeGiven, "--size"},
            {options.day.has_value(), "--day"},
            {options.frames.has_value(), "--frames"},
            {options.dataDir.has_value(), "--data-dir"},
            {controllerGiven, "--controller"},
            {options.advertFillRate.has_value(), "--ad-fill"},
            {options.advertLatency.has_value(), "--ad-latency"},
            {options.developer, "--developer"},
        };
        // The first clash in the table's order is reported, whichever came first on the command
        // line. "--set" stands for --set-any as well, since both fill storedValues. Flags left out
        // of the table, such as --fps and --renderer, may go with a recording.
        for (const auto& [given, name] : clashes) {
            if (given) {
                return fail(std::string(name) +
                            " cannot be used with --replay: the recording holds its own start and input");
            }
        }
    }
    if (options.headless && !options.script && !options.console && !options.autoplay && !options.replay &&
        !options.help && !options.version && !options.manPage) {
        return fail("--headless needs --script FILE or --console (or --autoplay or --replay) to drive the game");
    }
    // Has to come before the next check, since the default scene is 0, the menu, which that check
    // refuses. The test asks whether a skill was given, not how large it is, so a skill of 0
    // counts.
    if (options.autoplay && !sceneGiven) options.scene = game::BuildIndex(game::Scene::Game);
    // The built-in player plays runs; anywhere else it would wait for ever.
    if (options.autoplay && options.scene != game::BuildIndex(game::Scene::Game) &&
        options.scene != game::BuildIndex(game::Scene::Trials)) {
        // The scene numbers 1 and 4 are fixed text here, while the check asks BuildIndex, so a
        // change in the scenes' numbering has to reach this message.
        return fail(
            "--autoplay plays a run: use it in the game scene (--scene 1, the default) or the trials "
            "scene (--scene 4), not scene " +
            std::to_string(options.scene));
    }
    // The one return that leaves error empty, which is how the caller knows the command line was
    // understood.
    return parsed;
}

}  // namespace app
