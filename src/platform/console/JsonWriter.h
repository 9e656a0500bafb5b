#pragma once

#include <cstdint>
#include <string>
#include <string_view>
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
    JsonWriter& Value(bool value) { return Bool(value); }
    JsonWriter& Value(int value) { return Int(value); }
    JsonWriter& Value(long value) { return Int(value); }
    JsonWriter& Value(long long value) { return Int(value); }
    JsonWriter& Value(unsigned value) { return Int(value); }
    JsonWriter& Value(unsigned long value) { return Int(static_cast<std::int64_t>(value)); }
    JsonWriter& Value(float value) { return Float(value); }
    JsonWriter& Value(double value) { return Double(value); }
    JsonWriter& Value(const char* value) { return String(value); }
    JsonWriter& Value(const std::string& value) { return String(value); }
    JsonWriter& Value(std::string_view value) { return String(value); }

    void BeforeValue();

    std::string out_;
    std::vector<bool> needsComma_;
    bool afterKey_ = false;
};

// Finds the value of a top-level field in a JSON object line: the raw text of the
// value (strings without their quotes, unescaped). False when the field is absent.
bool FindTopLevelField(std::string_view json, std::string_view name, std::string& value);

std::string EscapeJson(std::string_view text);

}  // namespace console
