#pragma once

#include "platform/engine/KeyBindings.h"

namespace engine {
class World;
}

namespace platform {
class KeyValueStore;
}

namespace game {

// The player's own settings beside the game's: how loud the music and the effects
// are, calmer motion, larger text and the keys. Held by the game manager, loaded with
// the saved progress and written to the store one key at a time as each changes.
// None of them touches the rules: they change only what is seen and heard, and which
// key or button presses the game's keys.
struct PlayerSettings {
    static constexpr int kVolumeStep = 10;  // percent per press of a slider's arrows
    static constexpr int kFullVolume = 100;
    // How much larger every text is drawn with larger text on (each still fitted
    // into its box).
    static constexpr float kLargerTextScale = 1.3f;

    int musicVolume = kFullVolume;    // percent
    int effectsVolume = kFullVolume;  // percent
    bool reduceMotion = false;        // no shake, no flash, still menus
    bool largerText = false;
    engine::KeyBindings keys;

    // Reads every setting; a value the game never writes (a volume out of range, a key
    // that is not one, a key given twice) keeps its default, with a line in the log
    // when `report`.
    void Load(const platform::KeyValueStore& store, bool report);

    // Each writes its own keys.
    void SetMusicVolume(int percent);
    void SetEffectsVolume(int percent);
    void SetReduceMotion(bool on);
    void SetLargerText(bool on);
    void SetKey(engine::BoundAction action, bool pad, int code);
    void ResetKeys();

    // The keys and the text size, given to the world's input and drawing.
    void ApplyTo(engine::World& world) const;
    float TextScale() const { return largerText ? kLargerTextScale : 1.0f; }
    static float Fraction(int percent) { return static_cast<float>(percent) / static_cast<float>(kFullVolume); }
};

}  // namespace game
