#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "platform/adverts/LocalRewardedVideo.h"
#include "platform/engine/Input.h"
#include "platform/engine/World.h"

namespace app {

// One thing a recording holds for a frame: a key that went down in it, a control that
// a tap pressed in it (by its object name, and which of the switched-on controls of
// that name it was, counting from 0), a button pressed just before it from outside
// the frame's input (named the same way), the console's answer to the stand-in advert
// network before it, how many advert events had reached the game by its end (in a
// session whose advert events came through a thread of their own), the state hash
// after it, or the day the loop handed the game in it, where a voyage of the day took
// its day from it.
struct RecordedEvent {
    enum class Kind { Key, Tap, Toggle, Press, Advert, Heard, Hash, Day };

    std::uint64_t frame = 0;
    Kind kind = Kind::Key;
    engine::Key key = engine::Key::X;
    std::string control;  // a tap's or toggle's control; an advert answer's name
    int ordinal = 0;
    std::uint64_t heard = 0;  // advert events handed to the game since the start
    std::uint64_t hash = 0;
    int day = 0;  // the day (YYYYMMDD) the loop handed the game, from this frame on
};

// A run as its seed, its starting point and its inputs: everything a replay needs to
// play it again frame for frame. As text (see the README), one line each:
//
//   parry-pirate recording 1        the format and its version
//   version 0.1.0                   the game that recorded it
//   seed 7                          the game's random streams
//   size 540 960                    the screen, which sets the enemies' speed
//   scene 1                         where the session started
//   controller main                 the player controller: main or backup
//   developer                       the options panel carried the developer tools
//   autoplay 1                      the built-in player's skill (when it played)
//   adverts 0.9 1.5 5               the stand-in advert network: fill rate, latency
//                                   and video length in seconds
//   set KEY VALUE                   each --set, in order
//   stored KEY VALUE                each saved value as the session started
//   watch 1                         the frame a viewer is shown from
//   120 key X                       frame, event
//   300 tap Retry                   a control pressed (a second number: which of
//   300 toggle SoundToggle          several switched-on controls of that name)
//   420 ad fill                     the console answered the advert network
//   421 heard 3                     3 advert events had reached the game by the end
//                                   of the frame (only when they came from a thread)
//   360 hash 0123456789abcdef       the state hash after the frame, when it changed
//   500 day 2027-01-02              the day the game was handed from this frame on,
//                                   written where a voyage of the day took it
//   end 13555 0123456789abcdef      the last frame and the hash after it
//
// `#` starts a comment line. Events come in frame order; nothing follows `end`.
struct Recording {
    static constexpr int kFormat = 1;
    // The most a recording may take, written or read.
    static constexpr std::size_t kMostBytes = 2u << 20;
    // The most frames a recording may hold: 24 hours of play.
    static constexpr std::uint64_t kMostFrames = 24ull * 60 * 60 * 60;
    // The most frames its end may come after its last event: ten minutes. The recorder
    // writes the state hash at least once a minute, so a longer quiet stretch is an
    // edited or damaged file, which would only keep a replay busy for nothing.
    static constexpr std::uint64_t kLongestQuietFrames = 10ull * 60 * 60;

    std::string version;
    std::uint64_t seed = 0;
    engine::ScreenSize size{540, 960};
    int scene = 0;
    ControllerChoice controller = ControllerChoice::Main;
    bool developer = false;
    std::optional<double> autoplay;
    platform::AdvertSettings adverts;
    std::vector<std::pair<std::string, int>> setValues;
    std::vector<std::pair<std::string, int>> storedValues;
    std::uint64_t watchFrom = 1;
    std::vector<RecordedEvent> events;
    std::uint64_t endFrame = 0;
    std::uint64_t endHash = 0;
};

// The lines from the first to `watch`, each ending in a newline.
std::string RecordingHeader(const Recording& recording);
// Appends one event line.
void AppendEventLine(std::string& text, const RecordedEvent& event);
// The closing line.
std::string RecordingEndLine(std::uint64_t frame, std::uint64_t hash);

// Reads a whole recording. A file of another format or game version, a damaged line,
// an unknown event, events out of frame order, a missing `end` line (a truncated
// file), or frames no recording holds (past `kMostFrames`, or an end more than
// `kLongestQuietFrames` after the last event) is refused: false, with a message that
// says which and where.
bool ParseRecording(std::string_view text, std::string_view gameVersion, Recording& recording, std::string& error);

// Reads the file and parses it; the message names the file.
bool LoadRecording(const std::string& path, std::string_view gameVersion, Recording& recording, std::string& error);

// A recording handed over from outside the game (a file the page was given), by the
// name it came under. Before anything of it is read: false, with the message that
// names it, when it is larger than a recording may be.
bool RecordingSizeFits(std::string_view name, std::uint64_t bytes, std::string& error);
// Its text parsed as a file's is: the message names it.
bool ParseNamedRecording(std::string_view name, std::string_view text, std::string_view gameVersion,
                         Recording& recording, std::string& error);

}  // namespace app
