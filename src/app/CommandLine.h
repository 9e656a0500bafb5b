#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// Which player controller the run scenes get.
enum class ControllerChoice { Main, Backup };

struct Options {
    bool headless = false;
    bool offscreen = false;
    bool console = false;
    bool help = false;
    bool version = false;
    bool manPage = false;    // --man-page: the manual page, made from the help text, then exit
    bool developer = false;  // --developer: the options panel carries the developer tools
    std::optional<std::string> script;
    std::optional<std::string> writeIcon;  // --write-icon FILE: the game's icon as a PNG, then exit
    int iconPixels = 256;                  // --icon-size N: its width and height
    // --icon-maskable: the icon on a full square of the page's ground, inside the middle
    // circle that a phone's launcher may cut any shape from (an installed page's icon).
    bool iconMaskable = false;
    std::optional<std::uint64_t> seed;
    std::optional<int> day;  // --day YYYY-MM-DD: the day the game is told (YYYYMMDD), for tests
    std::optional<std::string> dataDir;
    int width = 540;
    int height = 960;
    bool sizeGiven = false;  // --size: otherwise a window opens as it was last, or fits the display
    int scene = 0;
    ControllerChoice controller = ControllerChoice::Main;   // --controller main|backup
    std::vector<std::pair<std::string, int>> storedValues;  // --set and --set-any KEY=VALUE, in order
    std::optional<double> autoplay;                         // --autoplay[=SKILL]: the built-in player's skill, 0 to 1
    std::optional<std::uint64_t> frames;                    // --frames N: stop after N frames
    std::optional<std::string> record;                      // --record FILE: the session's recording
    std::optional<std::string> replay;                      // --replay FILE: play a recording back
    double replaySpeed = 1.0;                               // --replay-speed N, in a window
    int framesPerSecond = 60;                               // --fps N: a window's frame rate
    std::string renderer = "auto";                          // --renderer software|opengl|auto
    // The stand-in advert network, over what the settings file says.
    std::optional<double> advertFillRate;  // --ad-fill RATE, 0 to 1
    std::optional<double> advertLatency;   // --ad-latency SECONDS
    // Headless and offscreen runs stay off the network unless --network is given.
    bool network = false;
};

struct ParsedCommandLine {
    Options options;
    std::string error;  // empty when the command line was understood
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The whole of `--help`: the usage line, OptionsHelp(), the saved keys and the
// console's commands (console::CommandsHelp()). The manual page is made of the same
// parts (app/ManualPage.h), so the two say the same.
const char* UsageText();

// What a command line that was not understood prints: its reason, and where the
// flags are listed, so that the reason is not lost above the whole of `--help`.
std::string BadCommandLineText(const std::string& error);

// The flags, laid out as console::CommandsHelp() describes: a heading line, then one
// entry a flag from column 2 with its description from column 22.
const char* OptionsHelp();

}  // namespace app
