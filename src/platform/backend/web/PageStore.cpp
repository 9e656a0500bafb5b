/*
 * Loads saved integers from the browser into values_ on construction and answers later reads from
 * that map. The page hands its entries over as one block of text, which the constructor splits
 * into lines and parses. Write changes the map first and the page's storage second, and unsaved_
 * holds the keys whose latest write was refused. OpenProgressStore supplies this store as the
 * program's progress store.
 */
#include "platform/backend/web/PageStore.h"

#include <emscripten.h>

#include <charconv>
#include <cstdlib>
#include <memory>

#include "platform/Log.h"
#include "platform/store/ProgressStore.h"

namespace {

// Every saved entry as "key=value" lines (keys without the prefix); the caller frees it.
EM_JS(char*, ParryReadPageStorage, (const char* prefixText), {
    const prefix = UTF8ToString(prefixText);
    let lines = "";
    try {
        for (let index = 0; index < localStorage.length; ++index) {
            const name = localStorage.key(index);
            if (name !== null && name.startsWith(prefix)) {
                lines += name.substring(prefix.length) + "=" + localStorage.getItem(name) + "\n";
            }
        }
    } catch (error) {
        // Touching localStorage can throw when the browser blocks it; the lines gathered so far
        // are still returned, so the store then starts empty or partly filled.
        console.warn("the page's storage cannot be read: " + error);
    }
    const size = lengthBytesUTF8(lines) + 1;
    const text = _malloc(size);
    stringToUTF8(lines, text, size);
    return text;
});

// 1 when the page kept the value, 0 when it refused it.
EM_JS(int, ParryWritePageStorage, (const char* name, int value), {
    try {
        // The value is stored as plain decimal text, such as -5, which the constructor's
        // from_chars reads back.
        localStorage.setItem(UTF8ToString(name), String(value));
        return 1;
    } catch (error) {
        console.warn("the page's storage refused a value: " + error);
        return 0;
    }
});

}  // namespace

namespace backend {

PageStore::PageStore() {
    char* text = ParryReadPageStorage(std::string(kPrefix).c_str());
    const std::string_view all(text);
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        const std::string_view line = all.substr(start, end - start);
        start = end + 1;
        // Splitting at the last equals sign lets a key contain one: "a=b=3" gives the key "a=b"
        // and the number 3. A written value is an integer and has none.
        const std::size_t equals = line.rfind('=');
        if (equals == std::string_view::npos || equals == 0) continue;
        const std::string_view key = line.substr(0, equals);
        const std::string_view number = line.substr(equals + 1);
        int value = 0;
        const auto [rest, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        // The whole text must be a number that fits an int: "12" passes, while "12x" stops before
        // the end, and an empty text or 99999999999 sets the error.
        if (error != std::errc() || rest != number.data() + number.size()) {
            platform::Log::Line("the saved value of \"" + std::string(key) + "\" is damaged (\"" + std::string(number) +
                                "\"); it counts as never saved and is left as it is");
            continue;
        }
        values_.emplace(std::string(key), value);
    }
    // The views used in the loop point into this buffer, so it is freed only after the last line
    // is parsed.
    std::free(text);
}

std::optional<int> PageStore::Find(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

void PageStore::Write(std::string_view key, int value) {
    auto found = values_.find(key);
    if (found == values_.end()) found = values_.emplace(std::string(key), value).first;
    found->second = value;
    const std::string name = std::string(kPrefix) + std::string(key);
    if (ParryWritePageStorage(name.c_str(), value) != 0) {
        // A write that succeeds clears an earlier refusal of the same key. The entry is looked up
        // first so that the string_view can be used without building a string.
        if (const auto unsaved = unsaved_.find(key); unsaved != unsaved_.end()) unsaved_.erase(unsaved);
    } else {
        unsaved_.emplace(key);
    }
}

// A key counts as saved when it has a value and its latest write was not refused; one that was
// never written or was damaged on loading gives false.
bool PageStore::Saved(std::string_view key) const { return values_.count(key) != 0 && unsaved_.count(key) == 0; }

// Visits in key order, including values that the page refused to store.
void PageStore::ForEach(const std::function<void(std::string_view key, int value)>& visit) const {
    for (const auto& [key, value] : values_) visit(key, value);
}

}  // namespace backend

namespace platform {

// The browser's build keeps progress in the page, whatever folder it is given.
std::unique_ptr<KeyValueStore> OpenProgressStore(const std::filesystem::path& /*dataDir*/) {
    return std::make_unique<backend::PageStore>();
}

}  // namespace platform
