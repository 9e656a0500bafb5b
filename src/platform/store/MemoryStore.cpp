/*
 * Keeps progress in a map and counts the writes that change it, whether or not the store reports
 * them saved.
 */
#include "platform/store/MemoryStore.h"

namespace platform {

std::unique_ptr<MemoryStore> MemoryStore::Unsaved() {
    auto store = std::make_unique<MemoryStore>();
    store->saves_ = false;
    return store;
}

std::optional<int> MemoryStore::Find(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

void MemoryStore::Write(std::string_view key, int value) {
    const auto found = values_.find(key);
    if (found != values_.end()) {
        // Writing 5 over 5 leaves the count alone; 5 over 3 moves it.
        if (found->second != value) ++changes_;
        found->second = value;
    } else {
        // A new key counts even with value 0, since Find now gives 0 instead of nothing.
        ++changes_;
        values_.emplace(std::string(key), value);
    }
}

}  // namespace platform
