/*
 * Fetches a text over HTTP and shows it in the display on the same object. GetTextFromWebsite
 * polls the request once a frame, then passes the body to Displayable, which decodes it to code
 * points, wraps them into lines, trims and cuts the lines to the box and encodes them again. The
 * work is done on code points so that a cut never splits a character. The answered_ flag and the
 * running sequence together decide whether switching the object on starts another fetch.
 */
#include "services/URLStringDownloader.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/GameSettings.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"

namespace game {

namespace {
// How wide and tall a glyph of the game's font is, for its size, near enough to
// wrap a text inside its box.
constexpr float kAdvancePerPixel = 0.56f;
constexpr float kLinePerPixel = 1.25f;
constexpr char32_t kReplacement = 0xFFFD;

// The code points of `bytes`, with every broken or overlong sequence, surrogate and
// value past U+10FFFF read as one U+FFFD.
std::vector<char32_t> Decode(std::string_view bytes) {
    std::vector<char32_t> points;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        int length = 0;
        char32_t point = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            length = 1;
            point = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            point = lead & 0x1F;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            point = lead & 0x0F;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            point = lead & 0x07;
            least = 0x10000;
        }
        // The length stays 0 for a stray continuation byte or a lead of 0xF8 and up. The bounds
        // test comes first so that the loop below never reads past the end of a truncated
        // sequence.
        bool valid = length > 0 && at + static_cast<std::size_t>(length) <= bytes.size();
        for (int index = 1; valid && index < length; ++index) {
            const auto next = static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(index)]);
            valid = (next & 0xC0) == 0x80;
            point = (point << 6) | (next & 0x3F);
        }
        // The bytes C0 80 decode to 0, below the least value 0x80 for two bytes, so they are
        // refused as overlong.
        valid = valid && point >= least && point <= 0x10FFFF && (point < 0xD800 || point > 0xDFFF);
        if (!valid) {
            points.push_back(kReplacement);
            ++at;  // resynchronise on the next byte
            continue;
        }
        points.push_back(point);
        at += static_cast<std::size_t>(length);
    }
    return points;
}

// Appends one code point as UTF-8. U+2026, for example, takes the three-byte branch and becomes E2
// 80 A6.
void Encode(char32_t point, std::string& out) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

// Line breaks and tabs count as controls here, so the caller must handle them first. A carriage
// return is dropped, which leaves a CRLF pair as a single break.
bool IsControl(char32_t point) { return point < 0x20 || (point >= 0x7F && point < 0xA0) || point == 0xFEFF; }

using Line = std::vector<char32_t>;

// Word-wraps one paragraph to `columns`, breaking words longer than a line.
void Wrap(const Line& paragraph, std::size_t columns, std::vector<Line>& lines) {
    Line line;
    std::size_t at = 0;
    while (at < paragraph.size()) {
        std::size_t end = at;
        while (end < paragraph.size() && paragraph[end] != ' ') ++end;
        // The word is empty when the paragraph starts with spaces, so indentation disappears, and
        // a run of spaces between words shrinks to one.
        Line word(paragraph.begin() + static_cast<std::ptrdiff_t>(at),
                  paragraph.begin() + static_cast<std::ptrdiff_t>(end));
        at = end;
        while (at < paragraph.size() && paragraph[at] == ' ') ++at;
        while (!word.empty()) {
            // Room left after the joining space: with 10 columns and 6 characters in the line, a
            // word of 3 still fits. The min keeps the unsigned subtraction from wrapping round
            // when the line is already full.
            const std::size_t room = line.empty() ? columns : columns - std::min(columns, line.size() + 1);
            if (word.size() <= room) {
                if (!line.empty()) line.push_back(' ');
                line.insert(line.end(), word.begin(), word.end());
                word.clear();
            } else if (line.empty()) {
                // Here the word is longer than a whole line, so taking `columns` characters stays
                // in range. It also shortens the word each time, provided `columns` is at least 1.
                line.assign(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(columns));
                word.erase(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(columns));
                lines.push_back(std::move(line));
                line.clear();
            } else {
                // The word goes to the next pass unchanged and is tried again on an empty line.
                lines.push_back(std::move(line));
                line.clear();
            }
        }
    }
    // Pushed even when empty, so a blank line between two paragraphs survives.
    lines.push_back(std::move(line));
}
}  // namespace

std::string URLStringDownloader::Displayable(std::string_view body, const engine::Text& display) {
    // Keeps the divisions below away from a zero font size.
    const float pixels = std::max(display.fontSize, 1.0f);
    // At font size 20 a box 230 wide gives 230 / 11.2, cut to 20 columns, and a height of 110
    // gives 110 / 25, cut to 4 rows. The minimum of 1 matters: Wrap would never finish a word with
    // zero columns.
    const auto columns = static_cast<std::size_t>(std::max(1.0f, display.size.x / (pixels * kAdvancePerPixel)));
    const auto rows = static_cast<std::size_t>(std::max(1.0f, display.size.y / (pixels * kLinePerPixel)));

    std::vector<Line> lines;
    Line paragraph;
    for (const char32_t point : Decode(body)) {
        if (point == '\n') {
            Wrap(paragraph, columns, lines);
            paragraph.clear();
        } else if (point == '\t') {
            paragraph.push_back(' ');
        } else if (!IsControl(point)) {
            paragraph.push_back(point);
        }
    }
    // The text after the last line break has no break of its own to trigger the wrap.
    Wrap(paragraph, columns, lines);
    // Blank lines at either end say nothing.
    const auto blank = [](const Line& line) {
        return std::all_of(line.begin(), line.end(), [](char32_t point) { return point == ' '; });
    };
    while (!lines.empty() && blank(lines.back())) lines.pop_back();
    while (!lines.empty() && blank(lines.front())) lines.erase(lines.begin());
    if (lines.empty()) return {};
    if (lines.size() > rows) {
        lines.resize(rows);
        Line& last = lines.back();
        // A full last line gives up one character so that the ellipsis fits: 20 of 20 columns
        // become 19 plus the ellipsis.
        if (last.size() + 1 > columns) last.resize(columns - std::min(columns, std::size_t{1}));
        last.push_back(U'\u2026');
    }
    std::string text;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (index > 0) text += '\n';
        for (const char32_t point : lines[index]) Encode(point, text);
    }
    return text;
}

void URLStringDownloader::OnCreate() {
    // The sequence first uses guiText after waiting a frame, so the display may be taken after the
    // start.
    StartSequence("GetTextFromWebsite", GetTextFromWebsite());
    guiText = gameObject().Get<engine::Text>();
}

void URLStringDownloader::OnEnable() {
    if (guiText != nullptr && !answered_ && !IsSequenceRunning("GetTextFromWebsite")) {
        StartSequence("GetTextFromWebsite", GetTextFromWebsite());
    }
}

engine::Sequence URLStringDownloader::GetTextFromWebsite() {
    const std::string address = platform::Services::Settings().remoteTextAddress;
    const std::unique_ptr<platform::HttpRequest> request = platform::Services::Http().Get(address, limits);
    // At least one frame: the answer is written after the creation step is over.
    do {
        co_await engine::NextFrame();
    } while (!request->Finished());
    // Set before the result is examined, so a failed or unprintable answer also counts and
    // switching on again does not repeat the fetch.
    answered_ = true;
    // The reference stays good to the end because the sequence itself owns the request.
    const platform::HttpResult& result = request->Result();
    if (!result.ok) {
        platform::Log::Line("remote text: " + address + " not shown: " + result.error);
        co_return;
    }
    std::string text = Displayable(result.body, *guiText);
    if (text.empty()) {
        platform::Log::Line("remote text: " + address + " not shown: nothing printable in the answer");
        co_return;
    }
    webText = std::move(text);
    guiText->text = webText;
}

}  // namespace game
