#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/store/KeyValueStore.h"

namespace platform {

// Keeps progress for as long as it lives: unit tests, and the fallback when the data
// directory cannot be written.
class MemoryStore final : public KeyValueStore {
public:
    std::optional<int> Find(std::string_view key) const override;
    void Write(std::string_view key, int value) override;

private:
    std::map<std::string, int, std::less<>> values_;
};

}  // namespace platform
