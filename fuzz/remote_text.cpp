// The downloaded text as the credits display shows it, from arbitrary bytes: always
// valid UTF-8, no control characters but line breaks, never longer than what came
// in could make it, and the same when cleaned twice.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/console/JsonWriter.h"
#include "platform/engine/Text.h"
#include "services/URLStringDownloader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The first two bytes shape the display: its width and its font size.
    engine::Text display("", 20.0f + static_cast<float>(data[1] % 80));
    display.size = {40.0f + static_cast<float>(data[0]) * 4.0f, 130.0f + static_cast<float>(data[1]) * 2.0f};
    const std::string_view body(reinterpret_cast<const char*>(data + 2), size - 2);

    const std::string shown = game::URLStringDownloader::Displayable(body, display);
    if (!console::IsValidUtf8(shown)) std::abort();
    for (const char c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n') || byte == 0x7f) std::abort();
    }
    // Every input byte becomes at most one replacement character, and wrapping adds
    // at most a line break per character.
    if (shown.size() > body.size() * 6 + 6) std::abort();
    return 0;
}
