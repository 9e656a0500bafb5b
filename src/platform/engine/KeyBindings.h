#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class Key : int;

// A key of the keyboard or a button of a gamepad as the machine reports it, before
// the player's bindings make it one of the game's keys. The numbers are what the
// saved bindings hold, so they never change: a printable key is its character (the
// letter upper case), the other keys count from 256, a gamepad's buttons from 512.
namespace KeyCode {
inline constexpr int kNone = 0;
inline constexpr int kSpace = ' ';
inline constexpr int kEnter = 256;
inline constexpr int kTab = 257;
inline constexpr int kBackspace = 258;
inline constexpr int kEscape = 259;
inline constexpr int kLeft = 260;
inline constexpr int kRight = 261;
inline constexpr int kUp = 262;
inline constexpr int kDown = 263;
inline constexpr int kLeftShift = 264;
inline constexpr int kRightShift = 265;
inline constexpr int kLeftControl = 266;
inline constexpr int kRightControl = 267;
inline constexpr int kLeftAlt = 268;
inline constexpr int kRightAlt = 269;
inline constexpr int kFullscreen = 270;  // F11, the window's own
inline constexpr int kPadA = 512;        // the bottom face button
inline constexpr int kPadB = 513;        // the right one
inline constexpr int kPadX = 514;        // the left one
inline constexpr int kPadY = 515;        // the top one
inline constexpr int kPadBack = 516;
inline constexpr int kPadStart = 517;
inline constexpr int kPadLeftShoulder = 518;
inline constexpr int kPadRightShoulder = 519;
inline constexpr int kPadLeftStick = 520;
inline constexpr int kPadRightStick = 521;

bool IsPad(int code);
// Whether `code` is one of the codes above or a printable character.
bool IsKnown(int code);
// How the game shows the key: "X", "SPACE", "LEFT SHIFT", "PAD A", "PAD START".
std::string DisplayName(int code);
// The console's name of the key ("X", "Space", "LeftShift", "PadA"), and back.
std::string ConsoleName(int code);
std::optional<int> FromConsoleName(std::string_view name);
}  // namespace KeyCode

// The actions a player may put on keys of their own choosing. Each is one of the
// game's keys, which is what the game reads and what recordings keep.
enum class BoundAction { Attack, Parry, Pause };
inline constexpr std::size_t kBoundActionCount = 3;
Key KeyOf(BoundAction action);
// "ATTACK", "PARRY", "PAUSE".
std::string_view ActionTitle(BoundAction action);

// Which of the player's keys and buttons do what. Each action has one key of the
// player's choosing and one gamepad button; some keys are fixed beside them: the
// arrows Left and Right parry and attack too, Escape always pauses (and goes back),
// Left Alt and Left Control are the older controller's, and the keys that move and
// press the highlight in the menus, F11 and the gamepad's Back act on their own.
struct KeyBindings {
    std::array<int, kBoundActionCount> keyboard{'X', 'Z', KeyCode::kEscape};
    std::array<int, kBoundActionCount> gamepad{KeyCode::kPadA, KeyCode::kPadB, KeyCode::kPadStart};

    int& Slot(BoundAction action, bool pad) { return (pad ? gamepad : keyboard)[static_cast<std::size_t>(action)]; }
    int SlotValue(BoundAction action, bool pad) const {
        return (pad ? gamepad : keyboard)[static_cast<std::size_t>(action)];
    }

    // The game's key that `code` presses, if any.
    std::optional<Key> KeyFor(int code) const;

    // Why `code` cannot be given to `action` (on the keyboard, or the gamepad when
    // `pad`): empty when it can. A key or button already doing something else is
    // refused with what it does ("Z PARRIES"); a key of the wrong device, or one
    // the window or menus keep, with what it is for.
    std::string Refusal(BoundAction action, bool pad, int code) const;

    bool operator==(const KeyBindings& other) const { return keyboard == other.keyboard && gamepad == other.gamepad; }
};

}  // namespace engine
