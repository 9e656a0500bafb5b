#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace backend {

// A bounded map from string keys to values that forgets the least recently used
// entry once it holds more than its capacity, handing it to `release` first (the
// text cache frees textures that way). Looking up an entry that is there allocates
// nothing, so steady frames cost no memory traffic.
template <class Value>
class LruCache final {
public:
    using Release = std::function<void(Value&)>;

    LruCache(std::size_t capacity, Release release) : capacity_(capacity), release_(std::move(release)) {}
    ~LruCache() { Clear(); }
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    // The value under `key`, now the most recently used; nullptr when absent.
    Value* Find(const std::string& key) {
        const auto found = index_.find(key);
        if (found == index_.end()) return nullptr;
        entries_.splice(entries_.begin(), entries_, found->second);
        return &found->second->value;
    }

    // Stores a value under a key that is not there yet, then forgets the least
    // recently used entries beyond the capacity (never the one just stored).
    Value& Insert(const std::string& key, Value value) {
        entries_.push_front({key, std::move(value)});
        index_.emplace(entries_.front().key, entries_.begin());
        while (entries_.size() > capacity_ && entries_.size() > 1) {
            Entry& oldest = entries_.back();
            if (release_) release_(oldest.value);
            index_.erase(oldest.key);
            entries_.pop_back();
        }
        return entries_.front().value;
    }

    void Clear() {
        for (Entry& entry : entries_) {
            if (release_) release_(entry.value);
        }
        index_.clear();
        entries_.clear();
    }

    std::size_t size() const { return entries_.size(); }
    std::size_t capacity() const { return capacity_; }

private:
    struct Entry {
        std::string key;
        Value value;
    };

    std::size_t capacity_;
    Release release_;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string, typename std::list<Entry>::iterator> index_;
};

}  // namespace backend
