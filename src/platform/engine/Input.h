#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class Selectable;

enum class Key : int { X, Z, LeftAlt, LeftControl, Escape, Count };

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

    KeyNames keyNames;  // set by the backend before the first scene

    // True in the frame in which the key went down.
    bool KeyDown(Key key) const { return down_[static_cast<std::size_t>(key)]; }

    // Called by backends and the console between frames.
    void QueueKeyDown(Key key) { pending_[static_cast<std::size_t>(key)] = true; }
    // A key of a keyboard went down (not a gamepad's button, nor the built-in
    // player's press): from now on the screens may speak of keys.
    void NoteKeyboard() { keyboardUsed_ = true; }
    bool keyboardUsed() const { return keyboardUsed_; }
    // A tap at a point of the window, in pixels from its top-left corner.
    void QueueTapAt(Vec2 windowPixels) { pendingTaps_.push_back({windowPixels, nullptr}); }
    // A gamepad's menu move or press (its face buttons also queue keys).
    void QueuePad(PadCommand command) { pendingPad_.push_back(command); }
    // Engine side: this frame's pad commands, in order.
    void TakePadCommands(std::vector<PadCommand>& out) {
        out.swap(pendingPad_);
        pendingPad_.clear();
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
    static constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);
    std::array<bool, kKeyCount> down_{};
    std::array<bool, kKeyCount> pending_{};
    bool keyboardUsed_ = false;
    std::vector<Tap> pendingTaps_;
    std::vector<PadCommand> pendingPad_;
};

}  // namespace engine
