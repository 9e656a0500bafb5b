#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace platform {

// Saved progress: 32-bit signed integers under case-sensitive text keys. A write is
// seen by every later read at once and, once `Saved` says so, survives the game being
// closed or killed; nothing needs flushing. Used from the frame-loop thread only.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // The stored value, or nothing when the key has never been written; for tools
    // that must tell a missing key from a stored 0.
    virtual std::optional<int> Find(std::string_view key) const = 0;

    // The stored value, or 0 when the key has never been written.
    virtual int Read(std::string_view key) const { return Find(key).value_or(0); }

    // The stored value, or `fallback` when the key has never been written.
    virtual int Read(std::string_view key, int fallback) const { return Find(key).value_or(fallback); }

    virtual void Write(std::string_view key, int value) = 0;
    // A count that moves whenever a write changes a stored value, for a caller that
    // would otherwise write a value it gave before again every frame; nothing from a
    // store that keeps no count.
    virtual std::optional<std::uint64_t> ChangeCount() const { return std::nullopt; }

    // Whether the value Find gives for `key` would be there after a restart. False for
    // a write that could not reach the disk yet (the store keeps trying) or that never
    // will (the progress file is read-only).
    virtual bool Saved(std::string_view key) const = 0;

    // Every key that holds a value, with the value Find gives, in key order (a
    // recording keeps the progress a session starts from this way).
    virtual void ForEach(const std::function<void(std::string_view key, int value)>& visit) const = 0;

protected:
    KeyValueStore() = default;
    KeyValueStore(const KeyValueStore&) = default;
    KeyValueStore& operator=(const KeyValueStore&) = default;
};

}  // namespace platform
