/*
 * Writes recordings as lines of text and reads them back under strict checks. RecordingHeader,
 * AppendEventLine and RecordingEndLine produce the three stretches of the format, and Reader takes
 * them in that order: the magic line, the header lines, events whose frames never go back, and one
 * end line. LoadRecording reads a file and hands its text to ParseNamedRecording, which puts the
 * recording's name in front of a failure from ParseRecording. The first failure stops the reading
 * and leaves its reason in the error text. A change to the written form needs its match in the
 * reader.
 */
#include "app/Recording.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "flow/Scene.h"
#include "platform/console/Console.h"
#include "state/DailyVoyage.h"

namespace app {

namespace {

// Has to stay two words with one space between them: ReadMagic joins the first two words of the
// line and compares them with this.
constexpr char kMagic[] = "parry-pirate recording";

// Shared by the reader and RecordingSizeFits, so that a recording is refused in the same words
// whether its size or its text was looked at.
std::string TooLarge() {
    return "it is larger than the " + std::to_string(Recording::kMostBytes >> 20) + " MB a recording may take";
}
// The message in ReadHeader spells out 100 and 8192, so these limits and that text have to change
// together.
constexpr int kSmallestSide = 100;
constexpr int kLargestSide = 8192;

// A word as the console reads it: bare when it can be, else in double quotes with
// backslashes before quotes and backslashes.
void AppendWord(std::string& text, std::string_view word) {
    // An empty word needs its quotes, or it would vanish between the spaces and the line would
    // come up one word short.
    bool bare = !word.empty();
    for (const char character : word) {
        // The cast matters where char is signed: the bytes of an accented letter would be negative
        // there, count as control characters and force quotes on a plain name.
        if (character == ' ' || character == '\t' || character == '"' || character == '#' || character == '\\' ||
            static_cast<unsigned char>(character) < 0x20) {
            bare = false;
        }
    }
    if (bare) {
        text += word;
        return;
    }
    text += '"';
    for (const char character : word) {
        if (character == '"' || character == '\\') text += '\\';
        text += character;
    }
    text += '"';
}

// The longest 64-bit number has 20 digits, so the buffer always suffices and the result needs no
// error check. to_chars writes no closing zero, hence the append up to its end pointer.
void AppendNumber(std::string& text, std::uint64_t number) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    text.append(digits, result.ptr);
}

void AppendNumber(std::string& text, int number) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    text.append(digits, result.ptr);
}

// The shortest of the usual forms that reads back as the same number.
void AppendReal(std::string& text, double number) {
    char digits[32];
    // A quarter passes at ten digits; a third fails at ten and at fifteen and ends with seventeen,
    // which bring any finite double back exactly. The longest such text is 24 characters, within
    // the buffer.
    for (const char* format : {"%.10g", "%.15g", "%.17g"}) {
        std::snprintf(digits, sizeof digits, format, number);
        if (std::strtod(digits, nullptr) == number) break;
    }
    text += digits;
}

void AppendHash(std::string& text, std::uint64_t hash) {
    static constexpr char kDigits[] = "0123456789abcdef";
    char digits[16];
    // Filled from the right, the lowest four bits first, with zeros kept in front: 255 becomes
    // 00000000000000ff. ParseHash depends on the fixed width and the small letters.
    for (int index = 15; index >= 0; --index) {
        digits[index] = kDigits[hash & 0xF];
        hash >>= 4;
    }
    text.append(digits, sizeof digits);
}

// The number has to take up the whole text: an empty text, 12x, a leading plus sign and a number
// too large for the type all fail. The value may have been changed even then (12x leaves 12), so
// callers must go by the result.
template <class Number>
bool ParseWhole(std::string_view text, Number& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && result.ec == std::errc{} && result.ptr == text.data() + text.size();
}

bool ParseHash(std::string_view text, std::uint64_t& hash) {
    if (text.size() != 16) return false;
    hash = 0;
    for (const char character : text) {
        int digit = -1;
        if (character >= '0' && character <= '9') digit = character - '0';
        if (character >= 'a' && character <= 'f') digit = character - 'a' + 10;
        if (digit < 0) return false;
        // Each digit moves the earlier ones up by four bits, so 1 followed by f gives 31. Sixteen
        // digits fill the 64 bits exactly, and nothing is shifted out.
        hash = (hash << 4) | static_cast<std::uint64_t>(digit);
    }
    return true;
}

// A word as written by AppendWord, without its quotes.
std::string Unquoted(const std::string& word) {
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"') return word.substr(1, word.size() - 2);
    return word;
}

// Goes through the text once, with part_ moving forward from Start to Header, Events and Ended.
// Its state is never reset, so each text needs a new Reader. It holds references to the caller's
// recording and error, which have to outlive it.
class Reader final {
public:
    Reader(std::string_view gameVersion, Recording& recording, std::string& error)
        : gameVersion_(gameVersion), recording_(recording), error_(error) {}

    bool Read(std::string_view text) {
        if (text.size() > Recording::kMostBytes) {
            return Fail(0, TooLarge());
        }
        // Besides catching a cut-off last line, this makes sure that the search for a line's end
        // below always finds one. An empty text passes here and is caught after the loop by the
        // missing end line.
        if (!text.empty() && text.back() != '\n') return Truncated();
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t end = text.find('\n', at);
            ++line_;
            if (!ReadLine(text.substr(at, end - at))) return false;
            at = end + 1;
        }
        if (!ended_) return Truncated();
        return true;
    }

private:
    enum class Part { Start, Header, Events, Ended };

    bool Fail(int line, const std::string& message) {
        error_ = line > 0 ? "line " + std::to_string(line) + ": " + message : message;
        return false;
    }
    bool Fail(const std::string& message) { return Fail(line_, message); }
    bool Truncated() { return Fail(0, "it stops before its \"end\" line: the file is truncated"); }
    bool PastTheMostFrames(std::uint64_t frame) {
        return Fail("frame " + std::to_string(frame) + " is past the " + std::to_string(Recording::kMostFrames) +
                    " frames (24 hours of play) a recording may hold: the file is damaged");
    }

    // The order of the tests decides what a line is. Blank lines and comments are passed over
    // first, so they may stand anywhere, even before the magic line or after the end. Then a first
    // word of end closes the recording, a whole number starts an event, and the rest can be header
    // lines, as long as no event has been read.
    bool ReadLine(std::string_view line) {
        if (line.find('\r') != std::string_view::npos) return Fail("a carriage return: the file is damaged");
        const std::vector<std::string> words = console::SplitCommand(line);
        if (words.empty()) return true;  // blank or a comment
        if (part_ == Part::Ended) return Fail("text after the \"end\" line: the file is damaged");
        if (part_ == Part::Start) return ReadMagic(words);
        if (words[0] == "end") return ReadEnd(words);
        std::uint64_t frame = 0;
        if (ParseWhole(words[0], frame)) return ReadEvent(frame, words);
        if (part_ == Part::Events) return Fail("\"" + words[0] + "\" among the events: the file is damaged");
        return ReadHeader(words);
    }

    bool ReadMagic(const std::vector<std::string>& words) {
        // The count is tested first, so the words used here and below exist.
        if (words.size() != 3 || words[0] + " " + words[1] != kMagic) {
            return Fail(line_, "this is not a Parry Pirate recording");
        }
        int format = 0;
        if (!ParseWhole(words[2], format)) return Fail("the format version \"" + words[2] + "\" is not a number");
        if (format != Recording::kFormat) {
            return Fail("it is in recording format " + words[2] + "; this game reads format " +
                        std::to_string(Recording::kFormat));
        }
        part_ = Part::Header;
        return true;
    }

    // Header lines may come in any order. A repeated single value replaces the earlier one, while
    // repeated set and stored lines add up in the order of the file. A line left out keeps the
    // default of a new Recording; HeaderComplete insists on version and seed alone.
    bool ReadHeader(const std::vector<std::string>& words) {
        const std::string& name = words[0];
        // Counts the values after the name, so size with two values is three words. When the count
        // is wrong it has already set the error, and the caller just returns false.
        const auto wants = [&](std::size_t count) {
            return words.size() == count + 1
                       ? true
                       : Fail("\"" + name + "\" takes " + std::to_string(count) + (count == 1 ? " value" : " values"));
        };
        if (name == "version") {
            if (!wants(1)) return false;
            recording_.version = Unquoted(words[1]);
            if (recording_.version != gameVersion_) {
                return Fail("it was recorded by version " + recording_.version + " of the game; this is version " +
                            std::string(gameVersion_) + ", which may play it differently");
            }
            haveVersion_ = true;
        } else if (name == "seed") {
            if (!wants(1)) return false;
            if (!ParseWhole(words[1], recording_.seed)) return Fail("its random seed is not a whole number");
            haveSeed_ = true;
        } else if (name == "size") {
            if (!wants(2)) return false;
            int width = 0;
            int height = 0;
            if (!ParseWhole(words[1], width) || !ParseWhole(words[2], height) || width < kSmallestSide ||
                height < kSmallestSide || width > kLargestSide || height > kLargestSide) {
                return Fail("the size needs two whole numbers from 100 to 8192");
            }
            recording_.size = {width, height};
        } else if (name == "scene") {
            if (!wants(1)) return false;
            if (!ParseWhole(words[1], recording_.scene) || !game::SceneAt(recording_.scene)) {
                return Fail("the scene \"" + words[1] + "\" is none of the game's");
            }
        } else if (name == "developer") {
            if (!wants(0)) return false;
            recording_.developer = true;
        } else if (name == "controller") {
            if (!wants(1)) return false;
            if (words[1] != "main" && words[1] != "backup") return Fail("the controller is main or backup");
            recording_.controller = words[1] == "backup" ? ControllerChoice::Backup : ControllerChoice::Main;
        } else if (name == "autoplay") {
            if (!wants(1)) return false;
            char* end = nullptr;
            const double skill = std::strtod(words[1].c_str(), &end);
            // strtod stops at the first character it cannot use, so the end pointer shows whether
            // the whole word was a number. The range is tested by negation because every
            // comparison with NaN is false: written as two tests for being outside, it would let
            // NaN through.
            if (end != words[1].c_str() + words[1].size() || !(skill >= 0.0 && skill <= 1.0)) {
                return Fail("the autoplay skill needs a number from 0 to 1");
            }
            recording_.autoplay = skill;
        } else if (name == "adverts") {
            if (!wants(3)) return false;
            double numbers[3] = {};
            for (int index = 0; index < 3; ++index) {
                char* end = nullptr;
                const std::string& word = words[static_cast<std::size_t>(index) + 1];
                numbers[index] = std::strtod(word.c_str(), &end);
                // strtod also reads inf and nan, which the finite test turns away.
                if (end != word.c_str() + word.size() || !std::isfinite(numbers[index]) || numbers[index] < 0.0) {
                    return Fail("the advert network needs three numbers: fill rate, latency and video seconds");
                }
            }
            recording_.adverts = {numbers[0], numbers[1], numbers[2]};
        } else if (name == "set" || name == "stored") {
            if (!wants(2)) return false;
            long long value = 0;
            // Read as 64 bits and held to the range of int, so the cast below loses nothing.
            if (!ParseWhole(words[2], value) || value < INT_MIN || value > INT_MAX) {
                return Fail("the value of \"" + name + "\" needs a whole 32-bit number");
            }
            auto& values = name == "set" ? recording_.setValues : recording_.storedValues;
            values.emplace_back(Unquoted(words[1]), static_cast<int>(value));
        } else if (name == "watch") {
            if (!wants(1)) return false;
            // Its upper bound can't be tested yet, as the last frame is not known before the end
            // line; ReadEnd does that.
            if (!ParseWhole(words[1], recording_.watchFrom)) return Fail("the watch frame is not a whole number");
        } else {
            return Fail("unknown line \"" + name + "\"");
        }
        return true;
    }

    // Called when the header is left, by the first event or, in a recording without events, by the
    // end line.
    bool HeaderComplete() {
        if (!haveVersion_) return Fail("the \"version\" line is missing");
        if (!haveSeed_) return Fail("the \"seed\" line is missing");
        return true;
    }

    bool ReadEvent(std::uint64_t frame, const std::vector<std::string>& words) {
        if (part_ == Part::Header && !HeaderComplete()) return false;
        part_ = Part::Events;
        // Frames count from 1 and may repeat but not go back: 5, 5, 9 is accepted and 5, 4 is not.
        // Events of the same frame keep the order of the file.
        if (frame == 0 || frame < lastFrame_) return Fail("frame " + words[0] + " is out of order");
        if (frame > Recording::kMostFrames) return PastTheMostFrames(frame);
        lastFrame_ = frame;
        if (words.size() < 2) return Fail("frame " + words[0] + " names no event");
        RecordedEvent event;
        event.frame = frame;
        const std::string& kind = words[1];
        if (kind == "key") {
            // A wrong number of words gives no key, just as an unknown name does, so both end in
            // the same message.
            const auto key = words.size() == 3 ? engine::KeyFromName(words[2]) : std::nullopt;
            if (!key) return Fail("\"key\" needs X, Z, LeftAlt, LeftControl, Escape, Backspace or GamepadB");
            event.kind = RecordedEvent::Kind::Key;
            event.key = *key;
        } else if (kind == "tap" || kind == "toggle" || kind == "press") {
            if (words.size() < 3 || words.size() > 4) return Fail("\"" + kind + "\" needs a control's name");
            event.kind = kind == "tap"      ? RecordedEvent::Kind::Tap
                         : kind == "toggle" ? RecordedEvent::Kind::Toggle
                                            : RecordedEvent::Kind::Press;
            event.control = Unquoted(words[2]);
            // The ordinal may be missing because AppendEventLine leaves it out when it is 0, the
            // first control of that name.
            if (words.size() == 4 && (!ParseWhole(words[3], event.ordinal) || event.ordinal < 0)) {
                return Fail("which control of the name needs a whole number");
            }
        } else if (kind == "ad") {
            if (words.size() != 3 ||
                (words[2] != "fill" && words[2] != "fail" && words[2] != "reward" && words[2] != "close")) {
                return Fail("\"ad\" needs fill, fail, reward or close");
            }
            event.kind = RecordedEvent::Kind::Advert;
            event.control = words[2];
        } else if (kind == "heard") {
            if (words.size() != 3 || !ParseWhole(words[2], event.heard)) {
                return Fail("\"heard\" needs how many advert events had reached the game");
            }
            event.kind = RecordedEvent::Kind::Heard;
        } else if (kind == "day") {
            const auto day = words.size() == 3 ? game::DailyVoyage::ParseDay(words[2]) : std::nullopt;
            if (!day) return Fail("\"day\" needs a date, YYYY-MM-DD");
            event.kind = RecordedEvent::Kind::Day;
            event.day = *day;
        } else if (kind == "hash") {
            if (words.size() != 3 || !ParseHash(words[2], event.hash)) return Fail("\"hash\" needs 16 hex digits");
            event.kind = RecordedEvent::Kind::Hash;
        } else {
            return Fail("unknown event \"" + kind + "\"");
        }
        // Reached after all the tests for its kind, so a refused line never adds a half-filled
        // event.
        recording_.events.push_back(std::move(event));
        return true;
    }

    bool ReadEnd(const std::vector<std::string>& words) {
        if (part_ == Part::Header && !HeaderComplete()) return false;
        if (words.size() != 3 || !ParseWhole(words[1], recording_.endFrame) ||
            !ParseHash(words[2], recording_.endHash)) {
            return Fail("\"end\" needs the last frame and the hash after it: the file is damaged");
        }
        const std::uint64_t end = recording_.endFrame;
        if (end > Recording::kMostFrames) return PastTheMostFrames(end);
        if (end < lastFrame_) return Fail("it ends before its last event");
        // The numbers are unsigned, so the test above that the end is not before the last event
        // must come first, or the difference would wrap round. Without events lastFrame_ is 0, and
        // the whole length counts as one quiet stretch.
        if (end - lastFrame_ > Recording::kLongestQuietFrames) {
            return Fail("it ends at frame " + words[1] + ", " + std::to_string(end - lastFrame_) +
                        " frames after its last event, where a recording has one at least every " +
                        std::to_string(Recording::kLongestQuietFrames) + ": the file is damaged");
        }
        // One frame past the end is allowed: a recording composed before its first frame ends at 0
        // and is watched from 1. Adding 1 cannot overflow, as the end has been held to
        // kMostFrames.
        if (recording_.watchFrom > end + 1) return Fail("it is watched from past its end");
        part_ = Part::Ended;
        ended_ = true;
        return true;
    }

    std::string_view gameVersion_;
    Recording& recording_;
    std::string& error_;
    Part part_ = Part::Start;
    int line_ = 0;
    std::uint64_t lastFrame_ = 0;
    bool haveVersion_ = false;
    bool haveSeed_ = false;
    bool ended_ = false;
};

}  // namespace

// The magic line has to come first; the reader takes the others in any order. Several pieces begin
// with a line break that closes the line before, so moving one means checking its neighbours. The
// text ends with a line break, so that event lines can follow directly.
std::string RecordingHeader(const Recording& recording) {
    std::string text = std::string(kMagic) + " " + std::to_string(Recording::kFormat) + "\n";
    text += "version ";
    AppendWord(text, recording.version);
    text += "\nseed ";
    AppendNumber(text, recording.seed);
    text += "\nsize ";
    AppendNumber(text, recording.size.width);
    text += ' ';
    AppendNumber(text, recording.size.height);
    text += "\nscene ";
    AppendNumber(text, recording.scene);
    text += recording.controller == ControllerChoice::Backup ? "\ncontroller backup\n" : "\ncontroller main\n";
    if (recording.developer) text += "developer\n";
    // Tests whether a skill is present, not its value: a skill of 0 is still written, as autoplay
    // 0.
    if (recording.autoplay) {
        text += "autoplay ";
        AppendReal(text, *recording.autoplay);
        text += '\n';
    }
    text += "adverts ";
    AppendReal(text, recording.adverts.fillRate);
    text += ' ';
    AppendReal(text, recording.adverts.latencySeconds);
    text += ' ';
    AppendReal(text, recording.adverts.videoSeconds);
    text += '\n';
    // Names go through AppendWord, since a space or a number sign in one would otherwise break the
    // line into the wrong words.
    const auto values = [&text](const char* name, const std::vector<std::pair<std::string, int>>& list) {
        for (const auto& [key, value] : list) {
            text += name;
            text += ' ';
            AppendWord(text, key);
            text += ' ';
            AppendNumber(text, value);
            text += '\n';
        }
    };
    values("set", recording.setValues);
    values("stored", recording.storedValues);
    text += "watch ";
    AppendNumber(text, recording.watchFrom);
    text += '\n';
    return text;
}

// Adds one whole line: a tap in frame 90 on the second control called Start Button gives 90 tap
// "Start Button" 1. Numbers and hashes are formed on the stack and go straight into the text,
// which lets Recorder write them into room it has reserved. A new kind needs a case here and a
// branch in ReadEvent.
void AppendEventLine(std::string& text, const RecordedEvent& event) {
    AppendNumber(text, event.frame);
    switch (event.kind) {
        case RecordedEvent::Kind::Key:
            text += " key ";
            text += engine::KeyName(event.key);
            break;
        case RecordedEvent::Kind::Tap:
        case RecordedEvent::Kind::Toggle:
        case RecordedEvent::Kind::Press:
            text += event.kind == RecordedEvent::Kind::Tap      ? " tap "
                    : event.kind == RecordedEvent::Kind::Toggle ? " toggle "
                                                                : " press ";
            AppendWord(text, event.control);
            if (event.ordinal > 0) {
                text += ' ';
                AppendNumber(text, event.ordinal);
            }
            break;
        case RecordedEvent::Kind::Advert:
            text += " ad ";
            // Written without quotes, as the four answers ReadEvent accepts are plain words.
            text += event.control;
            break;
        case RecordedEvent::Kind::Heard:
            text += " heard ";
            AppendNumber(text, event.heard);
            break;
        case RecordedEvent::Kind::Hash:
            text += " hash ";
            AppendHash(text, event.hash);
            break;
        case RecordedEvent::Kind::Day:
            text += " day ";
            text += game::DailyVoyage::DayText(event.day);
            break;
    }
    text += '\n';
}

// Frame 120 with hash 255 gives end 120 00000000000000ff. The line has to stay within the room
// Recorder keeps free for it.
std::string RecordingEndLine(std::uint64_t frame, std::uint64_t hash) {
    std::string text = "end ";
    AppendNumber(text, frame);
    text += ' ';
    AppendHash(text, hash);
    text += '\n';
    return text;
}

// Starts from an empty Recording, so nothing of an earlier one mixes in. After a failure the
// recording may be partly filled and must not be used.
bool ParseRecording(std::string_view text, std::string_view gameVersion, Recording& recording, std::string& error) {
    recording = Recording{};
    return Reader(gameVersion, recording, error).Read(text);
}

bool LoadRecording(const std::string& path, std::string_view gameVersion, Recording& recording, std::string& error) {
    std::error_code ignored;
    std::ifstream in;
    // A directory or a pipe is turned away before opening, and then gives the same message as a
    // file that is missing.
    if (std::filesystem::is_regular_file(path, ignored)) in.open(path, std::ios::binary);
    if (!in.is_open()) {
        error = "cannot read the recording \"" + path + "\"";
        return false;
    }
    std::string text;
    char buffer[65536];
    // The last read usually falls short and fails the stream, yet its bytes still count, hence the
    // second test. A file of 70,000 bytes comes as 65,536, then 4,464, then nothing.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Stops at the first block past the limit, so a huge file is never held whole; the parser
        // then refuses the text for its size.
        if (text.size() > Recording::kMostBytes) break;
    }
    // Running into the end of the file does not set this, so it tells a real read error from a
    // file read to its end.
    if (in.bad()) {
        error = "cannot read the recording \"" + path + "\"";
        return false;
    }
    return ParseNamedRecording(path, text, gameVersion, recording, error);
}

// Works from the byte count alone, so a caller can refuse a recording before it has the text.
// Exactly kMostBytes still fits, as it does in the reader.
bool RecordingSizeFits(std::string_view name, std::uint64_t bytes, std::string& error) {
    if (bytes <= Recording::kMostBytes) return true;
    error = "the recording \"" + std::string(name) + "\" cannot be played: " + TooLarge();
    return false;
}

bool ParseNamedRecording(std::string_view name, std::string_view text, std::string_view gameVersion,
                         Recording& recording, std::string& error) {
    if (!ParseRecording(text, gameVersion, recording, error)) {
        // The right side is put together before the assignment, so the parser's reason is kept at
        // the end of the new message.
        error = "the recording \"" + std::string(name) + "\" cannot be played: " + error;
        return false;
    }
    return true;
}

}  // namespace app
