/*
 * Turns the machine's presses into what the next frame reads. A press goes first to a waiting
 * capture, which may keep it; otherwise the bindings may make it a game key, and the same press
 * may also queue a menu command. A kept code stays until TakeCaptured hands it over. The key hints
 * are built from the same bindings, so they follow the player's choices.
 */
#include "platform/engine/Input.h"

namespace engine {

namespace {
// Indexed by the value of Key, so the order must match the enum; a forgotten last entry would
// still compile, as an empty name.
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

KeyNames Input::keyNames() const {
    const auto name = [this](int code) {
        const bool printable = code > ' ' && code < 127;
        // An empty name makes the hint fall back to the arrow alone. Without a backend check,
        // every printable key counts as present.
        if (printable && keyboardHas != nullptr && !keyboardHas(code)) return std::string();
        // "Left Shift" rather than "LEFT SHIFT", as the arrows are named beside it.
        std::string text = KeyCode::DisplayName(code);
        // Starts at 1 so that the first letter stays upper case, as does a letter after a space.
        for (std::size_t index = 1; index < text.size(); ++index) {
            const char before = text[index - 1];
            if (before != ' ' && text[index] >= 'A' && text[index] <= 'Z')
                text[index] = static_cast<char>(text[index] - 'A' + 'a');
        }
        return text;
    };
    KeyNames names;
    names.attack = name(bindings.SlotValue(BoundAction::Attack, false));
    names.parry = name(bindings.SlotValue(BoundAction::Parry, false));
    // The fixed arrows are named only where they add a key.
    if (bindings.SlotValue(BoundAction::Attack, false) == KeyCode::kRight) names.attackAlternative.clear();
    // With Parry on Left, the hint would otherwise read "Left or Left parries".
    if (bindings.SlotValue(BoundAction::Parry, false) == KeyCode::kLeft) names.parryAlternative.clear();
    return names;
}

void Input::QueuePressed(int code) {
    if (capturing_ != Capture::None) {
        if (code == KeyCode::kEscape || code == KeyCode::kPadBack) {
            // Both ways of giving up are stored as one code, so whoever takes it has a single
            // value to test.
            captured_ = KeyCode::kEscape;
            return;
        }
        if (KeyCode::IsPad(code) == (capturing_ == Capture::Pad)) {
            // The wait goes on until the code is taken, so a further press before that replaces
            // this one.
            captured_ = code;
            return;
        }
        // A key of the other device while waiting: pressed as always.
    }
    if (const std::optional<Key> key = bindings.KeyFor(code)) QueueKeyDown(*key);
    // A gamepad's B is the menus' way back as well as whatever it is bound to.
    if (code == KeyCode::kPadB) QueueKeyDown(Key::GamepadB);
    switch (code) {
        case KeyCode::kUp: QueuePad(PadCommand::Up); break;
        case KeyCode::kDown:
        case KeyCode::kTab: QueuePad(PadCommand::Down); break;
        case KeyCode::kEnter: QueuePad(PadCommand::Press); break;
        case KeyCode::kLeft: pendingLitOnly_.push_back(PadCommand::Left); break;
        case KeyCode::kRight: pendingLitOnly_.push_back(PadCommand::Right); break;
        default: break;
    }
}

int Input::TakeCaptured() {
    const int code = captured_;
    // With nothing caught the wait stays open, so this can be asked again and again. The code is
    // copied first because StopCapture resets it.
    if (code != KeyCode::kNone) StopCapture();
    return code;
}

std::string_view KeyName(Key key) { return kKeyNames[static_cast<std::size_t>(key)]; }

}  // namespace engine
