/*
 * Names key codes, turns them into game keys and decides which ones the player may bind, all by
 * searching small constant tables. A press goes through KeyFor, which tries the player's slots
 * before the fixed keys. Refusal checks a choice against the kept keys, the fixed keys and the
 * other slots of that device, so a code it accepts does not already serve another action there.
 */
#include "platform/engine/KeyBindings.h"

#include "platform/engine/Input.h"

namespace engine {

namespace {

struct NamedCode {
    int code;
    std::string_view display;
    std::string_view console;
};

// A code that is not printable needs a row here, or IsKnown rejects it and Refusal turns it down.
// Space has one because IsPrintable begins just after it.
constexpr NamedCode kNamedCodes[] = {
    {KeyCode::kSpace, "SPACE", "Space"},
    {KeyCode::kEnter, "ENTER", "Enter"},
    {KeyCode::kTab, "TAB", "Tab"},
    {KeyCode::kBackspace, "BACKSPACE", "Backspace"},
    {KeyCode::kEscape, "ESCAPE", "Escape"},
    {KeyCode::kLeft, "LEFT", "Left"},
    {KeyCode::kRight, "RIGHT", "Right"},
    {KeyCode::kUp, "UP", "Up"},
    {KeyCode::kDown, "DOWN", "Down"},
    {KeyCode::kLeftShift, "LEFT SHIFT", "LeftShift"},
    {KeyCode::kRightShift, "RIGHT SHIFT", "RightShift"},
    {KeyCode::kLeftControl, "LEFT CONTROL", "LeftControl"},
    {KeyCode::kRightControl, "RIGHT CONTROL", "RightControl"},
    {KeyCode::kLeftAlt, "LEFT ALT", "LeftAlt"},
    {KeyCode::kRightAlt, "RIGHT ALT", "RightAlt"},
    {KeyCode::kFullscreen, "F11", "F11"},
    {KeyCode::kPadA, "PAD A", "PadA"},
    {KeyCode::kPadB, "PAD B", "PadB"},
    {KeyCode::kPadX, "PAD X", "PadX"},
    {KeyCode::kPadY, "PAD Y", "PadY"},
    {KeyCode::kPadBack, "PAD BACK", "PadBack"},
    {KeyCode::kPadStart, "PAD START", "PadStart"},
    {KeyCode::kPadLeftShoulder, "PAD LB", "PadLB"},
    {KeyCode::kPadRightShoulder, "PAD RB", "PadRB"},
    {KeyCode::kPadLeftStick, "PAD L3", "PadL3"},
    {KeyCode::kPadRightStick, "PAD R3", "PadR3"},
};

// Lower-case letters are left out so that each letter has one code: 'A' (65) passes, 'a' (97) does
// not.
bool IsPrintable(int code) { return code > ' ' && code < 127 && !(code >= 'a' && code <= 'z'); }

const NamedCode* Named(int code) {
    for (const NamedCode& named : kNamedCodes) {
        if (named.code == code) return &named;
    }
    return nullptr;
}

// Keys that do one thing whatever the player chose.
struct FixedKey {
    int code;
    Key key;
};
// KeyFor reads these after the player's slots, so a slot holding one of these codes wins over its
// row.
constexpr FixedKey kFixedKeys[] = {
    {KeyCode::kRight, Key::X},         {KeyCode::kLeft, Key::Z},
    {KeyCode::kEscape, Key::Escape},   {KeyCode::kBackspace, Key::Backspace},
    {KeyCode::kLeftAlt, Key::LeftAlt}, {KeyCode::kLeftControl, Key::LeftControl},
};

// Keys the window and the menus keep for themselves, with what they do there.
struct KeptKey {
    int code;
    std::string_view use;
};
// Refusal looks here before the fixed keys: Backspace is in both tables and is reported as "GOES
// BACK". Escape is absent, which lets Pause be put on it.
constexpr KeptKey kKeptKeys[] = {
    {KeyCode::kEnter, "PRESSES THE LIT BUTTON"},
    {KeyCode::kUp, "MOVES THE LIGHT"},
    {KeyCode::kDown, "MOVES THE LIGHT"},
    {KeyCode::kTab, "MOVES THE LIGHT"},
    {KeyCode::kBackspace, "GOES BACK"},
    {KeyCode::kFullscreen, "SWITCHES FULLSCREEN"},
    {KeyCode::kPadBack, "CANCELS"},
};

// The words follow a key's display name in a refusal, so each must read as its verb.
std::string_view Doing(Key key) {
    switch (key) {
        case Key::X: return "ATTACKS";
        case Key::Z: return "PARRIES";
        case Key::Escape: return "PAUSES";
        default: return "IS FOR THE BACKUP CONTROLS";
    }
}

}  // namespace

namespace KeyCode {

// Tests a range, so a button code added outside 512 to 521 would count as a keyboard key until
// these bounds change.
bool IsPad(int code) { return code >= kPadA && code <= kPadRightStick; }

bool IsKnown(int code) { return IsPrintable(code) || Named(code) != nullptr; }

std::string DisplayName(int code) {
    if (const NamedCode* named = Named(code)) return std::string(named->display);
    if (IsPrintable(code)) return std::string(1, static_cast<char>(code));
    return "?";
}

std::string ConsoleName(int code) {
    if (const NamedCode* named = Named(code)) return std::string(named->console);
    if (IsPrintable(code)) return std::string(1, static_cast<char>(code));
    return {};
}

// Table names must match exactly, case included, while a single letter may come in either case.
std::optional<int> FromConsoleName(std::string_view name) {
    for (const NamedCode& named : kNamedCodes) {
        if (named.console == name) return named.code;
    }
    if (name.size() == 1) {
        int code = static_cast<unsigned char>(name[0]);
        // For "x", 120 + (65 - 97) gives 88, the code of 'X'.
        if (code >= 'a' && code <= 'z') code += 'A' - 'a';
        if (IsPrintable(code)) return code;
    }
    return std::nullopt;
}

}  // namespace KeyCode

Key KeyOf(BoundAction action) {
    switch (action) {
        case BoundAction::Attack: return Key::X;
        case BoundAction::Parry: return Key::Z;
        case BoundAction::Pause: break;
    }
    return Key::Escape;
}

std::string_view ActionTitle(BoundAction action) {
    switch (action) {
        case BoundAction::Attack: return "ATTACK";
        case BoundAction::Parry: return "PARRY";
        case BoundAction::Pause: break;
    }
    return "PAUSE";
}

std::optional<Key> KeyBindings::KeyFor(int code) const {
    // Keeps a slot that holds kNone from matching a press without a code.
    if (code == KeyCode::kNone) return std::nullopt;
    const auto& slots = KeyCode::IsPad(code) ? gamepad : keyboard;
    // Slots are tried in the order of BoundAction, so if two hold the same code the earlier action
    // gets it.
    for (std::size_t action = 0; action < kBoundActionCount; ++action) {
        if (slots[action] == code) return KeyOf(static_cast<BoundAction>(action));
    }
    for (const FixedKey& fixed : kFixedKeys) {
        if (fixed.code == code) return fixed.key;
    }
    return std::nullopt;
}

std::string KeyBindings::Refusal(BoundAction action, bool pad, int code) const {
    const std::string name = KeyCode::DisplayName(code);
    // Comes before the other checks, so the "?" that stands for an unknown code never reaches a
    // message.
    if (!KeyCode::IsKnown(code)) return "THAT KEY CANNOT BE USED";
    if (KeyCode::IsPad(code) != pad) return pad ? "PRESS A GAMEPAD BUTTON" : "PRESS A KEY OF THE KEYBOARD";
    for (const KeptKey& kept : kKeptKeys) {
        if (kept.code == code) return name + " " + std::string(kept.use);
    }
    // What the key does besides: a fixed key's own action, or another action's.
    for (const FixedKey& fixed : kFixedKeys) {
        // A fixed key is accepted for the action it already performs: Right may be given to
        // Attack, but for Parry the answer is "RIGHT ATTACKS".
        if (fixed.code == code && fixed.key != KeyOf(action)) return name + " " + std::string(Doing(fixed.key));
    }
    const auto& slots = pad ? gamepad : keyboard;
    for (std::size_t other = 0; other < kBoundActionCount; ++other) {
        // The action's own slot is skipped, so choosing its present key again is allowed. With the
        // default bindings, kPadB for Attack matches Parry's slot and gives "PAD B PARRIES".
        if (other != static_cast<std::size_t>(action) && slots[other] == code) {
            return name + " " + std::string(Doing(KeyOf(static_cast<BoundAction>(other))));
        }
    }
    return {};
}

}  // namespace engine
