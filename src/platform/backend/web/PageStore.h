#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/store/KeyValueStore.h"

namespace backend {

// Saved progress in the page's own storage (localStorage), one entry per key under
// "parry-pirate/". Every value is read once at the start and kept in memory; every
// write goes to the page's storage at once. A write the page refuses (storage full or
// switched off, a private window's limits) is kept for this visit and reported as not
// saved, and the first one is said on the page, once, while play goes on. The page is
// asked at the start to keep its storage for good. Its page half is PageStore.js.
class PageStore final : public platform::KeyValueStore {
public:
    static constexpr std::string_view kPrefix = "parry-pirate/";

    PageStore();

    std::optional<int> Find(std::string_view key) const override;
    void Write(std::string_view key, int value) override;
    std::optional<std::uint64_t> ChangeCount() const override { return changes_; }
    bool Saved(std::string_view key) const override;
    void ForEach(const std::function<void(std::string_view key, int value)>& visit) const override;

private:
    std::map<std::string, int, std::less<>> values_;
    std::set<std::string, std::less<>> unsaved_;
    bool refusalSaid_ = false;
    std::uint64_t changes_ = 0;  // writes that changed a stored value
};

}  // namespace backend
