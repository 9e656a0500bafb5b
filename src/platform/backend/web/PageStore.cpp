/*
 * Mirrors the page's stored progress in a map: the constructor parses one text of name=value
 * lines, lookups are answered from memory alone, and a write updates the map before asking the
 * page to store the value. The keys whose latest write was refused are held in unsaved_, so a
 * value can be found and still count as not saved.
 */
#include "platform/backend/web/PageStore.h"

#include <charconv>
#include <cstdlib>
#include <memory>

#include "platform/Log.h"
#include "platform/store/ProgressStore.h"

// The page half, in PageStore.js.
extern "C" {
void ParryStoreStart();
char* ParryStoreRead(const char* prefix);
int ParryStoreWrite(const char* name, int value);
void ParryStoreSayRefused(const char* message);
}

namespace {

// Said once a visit, over the game, when the page first refuses a value.
constexpr char kRefusedMessage[] =
    "Progress cannot be saved in this browser (its storage is full or switched off): play on, "
    "but what you win now is lost when the page closes.";

}  // namespace

namespace backend {

PageStore::PageStore() {
    ParryStoreStart();
    char* text = ParryStoreRead(std::string(kPrefix).c_str());
    // The views below point into this buffer, which is freed at the end, so whatever is kept must
    // be copied into strings.
    const std::string_view all(text);
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        const std::string_view line = all.substr(start, end - start);
        start = end + 1;
        // Splitting at the last '=' lets a key hold one itself: "a=b=3" gives the key "a=b" and
        // the value 3.
        const std::size_t equals = line.rfind('=');
        if (equals == std::string_view::npos || equals == 0) continue;
        const std::string_view key = line.substr(0, equals);
        const std::string_view number = line.substr(equals + 1);
        int value = 0;
        const auto [rest, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        // The whole text must be one int: "12x" parses as 12 but stops before the end, so it is
        // dropped, as are an empty or out-of-range number.
        if (error != std::errc() || rest != number.data() + number.size()) {
            platform::Log::Line("the saved value of \"" + std::string(key) + "\" is damaged (\"" + std::string(number) +
                                "\"); it counts as never saved and is left as it is");
            continue;
        }
        values_.emplace(std::string(key), value);
    }
    std::free(text);
}

std::optional<int> PageStore::Find(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

void PageStore::Write(std::string_view key, int value) {
    auto found = values_.find(key);
    if (found == values_.end()) {
        found = values_.emplace(std::string(key), value).first;
        ++changes_;
    } else if (found->second != value) {
        ++changes_;
    }
    found->second = value;
    // Sent even when the value is unchanged, so writing the same number again retries one the page
    // refused earlier.
    const std::string name = std::string(kPrefix) + std::string(key);
    if (ParryStoreWrite(name.c_str(), value) != 0) {
        if (const auto unsaved = unsaved_.find(key); unsaved != unsaved_.end()) unsaved_.erase(unsaved);
        return;
    }
    unsaved_.emplace(key);
    if (!refusalSaid_) {
        refusalSaid_ = true;
        platform::Log::Line(std::string("saved progress: ") + kRefusedMessage);
        ParryStoreSayRefused(kRefusedMessage);
    }
}

// Values loaded at the start count as saved, since only a refused write marks a key.
bool PageStore::Saved(std::string_view key) const { return values_.count(key) != 0 && unsaved_.count(key) == 0; }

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
