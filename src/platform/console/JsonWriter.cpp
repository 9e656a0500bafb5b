/*
 * Builds compact JSON in one growing string and reads single fields back out of such text. Keys
 * and values alike pass through BeforeValue, which keeps one flag per open object or array to
 * decide where commas go, and quoted text goes through EscapeJson, which leans on the UTF-8 check.
 * FindTopLevelField scans the text without building a tree and expects no whitespace between
 * tokens.
 */
#include "platform/console/JsonWriter.h"

#include <cmath>
#include <cstdio>

namespace console {

// The lead byte fixes the length and the range allowed for the second byte. `at` must lie inside
// the text. For example E0 80 80 gives 0, because after E0 the second byte must be at least A0.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could only start overlong forms of ASCII, so they fall through to 0 along with
    // stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    // Must come before the loop, which reads the continuation bytes without a bounds check.
    if (at + length > text.size()) return 0;
    for (std::size_t index = 1; index < length; ++index) {
        const unsigned char next = byte(at + index);
        if (next < (index == 1 ? low : 0x80) || next > (index == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::string EscapeJson(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char character = text[at];
        if (static_cast<unsigned char>(character) >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text, at);
            if (length == 0) {
                // Replaces one byte only and resumes at the next, so a cut-off E2 82 at the end of
                // the text becomes two replacement characters.
                out += "\\ufffd";
            } else {
                out.append(text.substr(at, length));
                // The loop's own increment supplies the last step.
                at += length - 1;
            }
            continue;
        }
        switch (character) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(character) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(character));
                    out += escaped;
                } else {
                    out += character;
                }
        }
    }
    return out;
}

// A value right after its key takes no comma; anything else takes one unless it is first in its
// container. In {"a":1,"b":2} the key a finds the flag false and sets it, 1 only clears afterKey_,
// and the key b finds the flag true and writes the comma. Outside any container the stack is empty
// and nothing is written.
void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!needsComma_.empty()) {
        if (needsComma_.back()) out_ += ',';
        needsComma_.back() = true;
    }
}

JsonWriter& JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    needsComma_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    out_ += '}';
    // Needs a matching Begin call, since popping an empty stack is undefined. The parent's flag
    // was set when this object began, so the next sibling gets its comma.
    needsComma_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    needsComma_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    out_ += ']';
    needsComma_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
    BeforeValue();
    out_ += '"';
    out_ += EscapeJson(name);
    out_ += "\":";
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view value) {
    BeforeValue();
    out_ += '"';
    out_ += EscapeJson(value);
    out_ += '"';
    return *this;
}

JsonWriter& JsonWriter::Int(std::int64_t value) {
    BeforeValue();
    out_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Float(float value) {
    BeforeValue();
    // JSON has no spelling for NaN or infinity.
    if (!std::isfinite(value)) {
        out_ += "null";
        return *this;
    }
    char text[32];
    // Seven digits hide the noise of widening: 0.1f prints as 0.1, where ten digits would give
    // 0.1000000015.
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    out_ += text;
    return *this;
}

JsonWriter& JsonWriter::Double(double value) {
    BeforeValue();
    if (!std::isfinite(value)) {
        out_ += "null";
        return *this;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    out_ += text;
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
    return *this;
}

namespace {
// Index just past the JSON value starting at `at`.
std::size_t SkipValue(std::string_view json, std::size_t at) {
    if (at >= json.size()) return at;
    if (json[at] == '"') {
        // A backslash steps over two characters, so an escaped quote does not end the string.
        ++at;
        while (at < json.size() && json[at] != '"') at += json[at] == '\\' ? 2 : 1;
        return at + 1;
    }
    if (json[at] == '{' || json[at] == '[') {
        int depth = 0;
        while (at < json.size()) {
            const char character = json[at];
            if (character == '"') {
                // Strings are skipped whole, so brackets inside them do not change the depth.
                at = SkipValue(json, at);
                continue;
            }
            if (character == '{' || character == '[') ++depth;
            if (character == '}' || character == ']') {
                --depth;
                if (depth == 0) return at + 1;
            }
            ++at;
        }
        return at;
    }
    while (at < json.size() && json[at] != ',' && json[at] != '}' && json[at] != ']') ++at;
    return at;
}

std::string Unescape(std::string_view quoted) {
    std::string out;
    for (std::size_t index = 1; index + 1 < quoted.size(); ++index) {
        // The bound keeps the closing quote from being taken as the escaped character.
        if (quoted[index] == '\\' && index + 2 < quoted.size()) {
            const char next = quoted[++index];
            out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
        } else {
            out += quoted[index];
        }
    }
    return out;
}
}  // namespace

// Steps from key to key, skipping each value whole, so nested names never match: asking for b in
// {"a":{"b":1},"b":2} gives 2. The first match wins, and `value` is left untouched when nothing
// matches.
bool FindTopLevelField(std::string_view json, std::string_view name, std::string& value) {
    if (json.empty() || json[0] != '{') return false;
    std::size_t at = 1;
    while (at < json.size() && json[at] == '"') {
        const std::size_t keyEnd = SkipValue(json, at);
        const std::string key = Unescape(json.substr(at, keyEnd - at));
        const std::size_t valueStart = keyEnd + 1;  // past ':'
        const std::size_t valueEnd = SkipValue(json, valueStart);
        if (key == name) {
            const std::string_view raw = json.substr(valueStart, valueEnd - valueStart);
            // A quoted "1" and a bare 1 both come out as 1; objects and arrays keep their raw
            // text.
            value = !raw.empty() && raw[0] == '"' ? Unescape(raw) : std::string(raw);
            return true;
        }
        at = valueEnd;
        if (at < json.size() && json[at] == ',') ++at;
    }
    return false;
}

}  // namespace console
