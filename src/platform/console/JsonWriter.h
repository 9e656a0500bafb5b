#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace console {

// Builds one line of JSON. Commas and escaping are handled; the caller opens and
// closes objects and arrays in order.
class JsonWriter final {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view name);

    JsonWriter& String(std::string_view value);
    JsonWriter& Int(std::int64_t value);
    JsonWriter& Float(float value);
    JsonWriter& Double(double value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();

    // Key and value in one call, for flat records.
    template <class T>
    JsonWriter& Field(std::string_view name, const T& value) {
        Key(name);
        return Value(value);
    }

    const std::string& str() const { return out_; }

private:
    template <class T>
    JsonWriter& Value(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            return Bool(value);
        } else if constexpr (std::is_integral_v<T>) {
            return Int(static_cast<std::int64_t>(value));
        } else if constexpr (std::is_same_v<T, float>) {
            return Float(value);
        } else if constexpr (std::is_floating_point_v<T>) {
            return Double(static_cast<double>(value));
        } else {
            return String(std::string_view(value));
        }
    }

    void BeforeValue();

    std::string out_;
    std::vector<bool> needsComma_;
    bool afterKey_ = false;
};

// Finds the value of a top-level field in a JSON object line: the raw text of the
// value (strings without their quotes, unescaped). False when the field is absent.
bool FindTopLevelField(std::string_view json, std::string_view name, std::string& value);

// JSON string contents for `text`. Bytes that are not UTF-8 become U+FFFD, so every
// line written is valid UTF-8 JSON whatever came in.
std::string EscapeJson(std::string_view text);

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool IsValidUtf8(std::string_view text);

// The length of the well-formed UTF-8 sequence starting at `at`, or 0 when the byte
// there does not start one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

}  // namespace console
