#pragma once

#include <array>
#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/KeyBindings.h"

namespace engine {
class GameObject;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace game {

// The options that are the player's own (PlayerSettings): the music and effects
// volumes, reduced motion, larger text and the keys. Lives on the options panel; each
// control shows its setting as it stands whenever the panel or the keys card opens,
// and each change is heard, seen or used at once and saved.
class PlayerOptions final : public engine::Behaviour {
public:
    static constexpr std::size_t kActions = engine::kBoundActionCount;

    // "Music 80 %" and its bar, and the same for the effects.
    engine::Text* musicLabel = nullptr;
    engine::Slider* musicBar = nullptr;
    engine::Text* effectsLabel = nullptr;
    engine::Slider* effectsBar = nullptr;
    engine::Toggle* reduceMotionToggle = nullptr;
    engine::Toggle* largerTextToggle = nullptr;

    // The keys card: for each action its key and its gamepad button, each a button
    // whose label names what is chosen now; the line that says what happened last.
    engine::GameObject* keysCard = nullptr;
    std::array<engine::Text*, kActions> keyLabels{};
    std::array<engine::Text*, kActions> buttonLabels{};
    engine::Text* keysNote = nullptr;
    // Shown while a key is being chosen, over the keys card, with what to press.
    engine::GameObject* keyPrompt = nullptr;
    engine::Text* keyPromptText = nullptr;
    // Called once the keys have changed, for the texts that name them (the menu's
    // tagline).
    std::function<void()> keysChanged;

    void MusicVolumeDown();
    void MusicVolumeUp();
    void EffectsVolumeDown();
    void EffectsVolumeUp();
    void ReduceMotionToggle();
    void LargerTextToggle();

    void OpenKeys();
    void CloseKeys();
    // Waits for the next key (or gamepad button, when `pad`) to give `action`.
    void ChooseKey(engine::BoundAction action, bool pad);
    void CancelKeyChoice();
    void ResetKeys();

protected:
    // Every switch-on of the panel: every control shows the settings as they stand.
    void OnEnable() override;
    // Every frame while the panel shows: the key the player pressed for the action
    // being chosen, taken or refused.
    void OnFrame() override;
    // The panel goes: a key still being chosen is given up.
    void OnDisable() override;

private:
    void ShowVolumes();
    void ShowKeys();
    void ShowToggles();
    void ChangeVolume(bool music, int steps);
    void AskForKey();

    engine::BoundAction choosing_ = engine::BoundAction::Attack;
    bool choosingPad_ = false;
    bool waiting_ = false;
};

}  // namespace game
