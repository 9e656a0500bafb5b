#include "platform/engine/Input.h"

namespace engine {

namespace {
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames{
    "X", "Z", "LeftAlt", "LeftControl", "Escape", "Backspace", "GamepadB"};
}

std::optional<Key> KeyFromName(std::string_view name) {
    for (std::size_t index = 0; index < kKeyNames.size(); ++index) {
        if (kKeyNames[index] == name) return static_cast<Key>(index);
    }
    return std::nullopt;
}

std::string ActionKeysHint(const KeyNames& names) {
    const auto either = [](const std::string& first, const std::string& second) {
        if (first.empty()) return second;
        if (second.empty()) return first;
        return first + " or " + second;
    };
    return either(names.parry, names.parryAlternative) + " parries   " + either(names.attack, names.attackAlternative) +
           " attacks";
}

std::string_view KeyName(Key key) { return kKeyNames[static_cast<std::size_t>(key)]; }

}  // namespace engine
