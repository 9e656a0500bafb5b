#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/store/KeyValueStore.h"

namespace platform {

// Keeps progress for as long as it lives: unit tests, and the fallback when the data
// directory cannot be used at all.
class MemoryStore final : public KeyValueStore {
public:
    // What the game plays with when nothing can be saved: every write reports itself
    // unsaved.
    static std::unique_ptr<MemoryStore> Unsaved();

    std::optional<int> Find(std::string_view key) const override;
    void Write(std::string_view key, int value) override;
    std::optional<std::uint64_t> ChangeCount() const override { return changes_; }
    // Tests treat memory as the disk; the fallback store never saves.
    bool Saved(std::string_view) const override { return saves_; }
    void ForEach(const std::function<void(std::string_view key, int value)>& visit) const override {
        for (const auto& [key, value] : values_) visit(key, value);
    }

private:
    std::map<std::string, int, std::less<>> values_;
    bool saves_ = true;
    std::uint64_t changes_ = 0;
};

}  // namespace platform
