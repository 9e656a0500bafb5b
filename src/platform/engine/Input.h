#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/KeyBindings.h"
#include "platform/engine/Math.h"

namespace engine {

class Selectable;

// The keys the game hears. `GamepadB` is a gamepad's right face button, which also
// sends Z (it parries in a run); apart from Z, only the screens' way back listens to it.
enum class Key : int { X, Z, LeftAlt, LeftControl, Escape, Backspace, GamepadB, Count };

std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

// Hears the input each frame takes, as the frame begins: every key that went down,
// then every control that a tap presses, just before its operation runs. Keys and
// taps from the window, the console and the built-in player are heard alike (the
// recorder of runs listens here).
class InputListener {
public:
    virtual void KeyWentDown(Key key) = 0;
    virtual void ControlPressed(const Selectable& control) = 0;
    // A control pressed between two frames, from outside the frame's input (the page
    // pausing a run as the player leaves it, when no frame may come for a while).
    virtual void ControlPressedBetweenFrames(const Selectable& /*control*/) {}

protected:
    InputListener() = default;
    ~InputListener() = default;
};

// What the keys that attack and parry are called on this keyboard (an empty name: it
// has no such key), each with the second key that does the same.
struct KeyNames {
    std::string attack = "X";
    std::string parry = "Z";
    std::string attackAlternative = "Right";
    std::string parryAlternative = "Left";

    // The key a text names for each: the chosen one, or the arrow beside it when this
    // keyboard has no such key.
    const std::string& AttackKey() const { return attack.empty() ? attackAlternative : attack; }
    const std::string& ParryKey() const { return parry.empty() ? parryAlternative : parry; }
};

// The hint under the action buttons: "Z or Left parries   X or Right attacks".
std::string ActionKeysHint(const KeyNames& names);

// What a gamepad's direction pad and its bottom face button do outside a run: move
// the highlight between the buttons on show, and press the highlighted one.
enum class PadCommand { Up, Down, Left, Right, Press };

// Keyboard and taps as the frame sees them. Backends and the console queue what
// happened between frames; at the start of a frame the queue becomes "this frame".
class Input final {
public:
    Input() { pendingTaps_.reserve(8); }

    // Which of the player's keys and buttons press which of the game's keys (the
    // game sets them from its saved settings).
    KeyBindings bindings;
    // Whether this keyboard has a key with the printable character `code` on it (set
    // by the backend; a code it cannot name is left out of the hints).
    bool (*keyboardHas)(int code) = nullptr;

    // The names of the keys that attack and parry, for the hints.
    KeyNames keyNames() const;

    // True in the frame in which the key went down.
    bool KeyDown(Key key) const { return down_[static_cast<std::size_t>(key)]; }

    // Called by backends and the console between frames.
    void QueueKeyDown(Key key) { pending_[static_cast<std::size_t>(key)] = true; }
    // A key of a keyboard went down (not a gamepad's button, nor the built-in
    // player's press): from now on the screens may speak of keys.
    void NoteKeyboard() { keyboardUsed_ = true; }
    bool keyboardUsed() const { return keyboardUsed_; }
    // A key or gamepad button of the machine went down (a KeyCode): the game's key
    // that the bindings give it goes down in the next frame, unless a capture waits
    // for it. The keyboard also works the menus as a gamepad's direction pad does:
    // Up, Down and Tab move the highlight, Enter presses it, and Left and Right move
    // it sideways while a control is lit.
    void QueuePressed(int code);

    // --- choosing a key ---------------------------------------------------------------
    // From now on the next key of the keyboard (or button of a gamepad, when `pad`) is
    // kept for the game to take instead of pressing anything. Escape, or the gamepad's
    // Back, gives up the wait.
    void StartCapture(bool pad) {
        capturing_ = pad ? Capture::Pad : Capture::Keyboard;
        captured_ = KeyCode::kNone;
    }
    void StopCapture() {
        capturing_ = Capture::None;
        captured_ = KeyCode::kNone;
    }
    bool capturing() const { return capturing_ != Capture::None; }
    // The key taken since the wait began, once: kNone while none came, kEscape when
    // the wait was given up. Taking it ends the wait.
    int TakeCaptured();
    // A tap at a point of the window, in pixels from its top-left corner.
    void QueueTapAt(Vec2 windowPixels) { pendingTaps_.push_back({windowPixels, nullptr}); }
    // A gamepad's menu move or press (its face buttons also queue keys).
    // None while a capture waits: the press is the choice, not a move.
    void QueuePad(PadCommand command) {
        if (capturing_ == Capture::None) pendingPad_.push_back(command);
    }
    // Engine side: this frame's pad commands, in order, and the keyboard's sideways
    // moves, which move the highlight only while a control is lit (otherwise the
    // arrows only parry and attack).
    void TakePadCommands(std::vector<PadCommand>& out) {
        out.swap(pendingPad_);
        pendingPad_.clear();
    }
    void TakeLitOnlyMoves(std::vector<PadCommand>& out) {
        out.swap(pendingLitOnly_);
        pendingLitOnly_.clear();
    }
    // A tap aimed straight at one control (the console's `tap NAME`).
    void QueueTapOn(Selectable& control) { pendingTaps_.push_back({{}, &control}); }

    struct Tap {
        Vec2 windowPixels;
        Selectable* control;  // when aimed at a control
    };

    // Engine side: start of the frame.
    void BeginFrame(std::vector<Tap>& tapsOut) {
        down_ = pending_;
        pending_.fill(false);
        tapsOut.swap(pendingTaps_);
        pendingTaps_.clear();
    }
    // A control that is going away: taps still queued for it land nowhere.
    void Forget(const Selectable& control) {
        for (Tap& tap : pendingTaps_) {
            if (tap.control != &control) continue;
            tap.control = nullptr;
            tap.windowPixels = {-1.0f, -1.0f};
        }
    }

private:
    enum class Capture { None, Keyboard, Pad };
    Capture capturing_ = Capture::None;
    int captured_ = KeyCode::kNone;
    static constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);
    std::array<bool, kKeyCount> down_{};
    std::array<bool, kKeyCount> pending_{};
    bool keyboardUsed_ = false;
    std::vector<Tap> pendingTaps_;
    std::vector<PadCommand> pendingPad_;
    std::vector<PadCommand> pendingLitOnly_;
};

}  // namespace engine
