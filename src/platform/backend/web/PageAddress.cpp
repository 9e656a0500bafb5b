#include "platform/backend/web/PageAddress.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

// The page's JavaScript stays as written: clang-format would read it as C++ and break it.
// clang-format off
// The address's scheme, host and whether it carries a user name or password, one a
// line, as a string the caller frees; an empty one when the page takes it for no URL.
EM_JS(char*, ParryReadAddress, (const char* address), {
    let text = "";
    try {
        const url = new URL(UTF8ToString(address));
        text = [url.protocol.replace(/:$/, ""), url.hostname, url.username || url.password ? "1" : "0"].join("\n");
    } catch (error) {
        text = "";
    }
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
// clang-format on

}  // namespace

namespace backend {

std::optional<platform::WebAddress> ReadWithPage(const std::string& address) {
    char* read = ParryReadAddress(address.c_str());
    const std::string text(read);
    std::free(read);
    const auto first = text.find('\n');
    const auto second = first == std::string::npos ? std::string::npos : text.find('\n', first + 1);
    if (second == std::string::npos) return std::nullopt;
    return platform::WebAddress{text.substr(0, first), text.substr(first + 1, second - first - 1),
                                text.substr(second + 1) == "1"};
}

}  // namespace backend
