/*
 * Drives the options screen: volume steps, two toggles and the choice of keys and gamepad buttons.
 * A change is written to the game manager's settings first, and the volume and key displays are
 * then refilled from there. Choosing a key spans several frames: `ChooseKey` starts an input
 * capture and sets `waiting_`, then `OnFrame` polls until a code is accepted, Escape arrives or
 * the wait is cancelled. `choosing_` and `choosingPad_` hold which slot the captured code is for.
 */
#include "flow/PlayerOptions.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/World.h"
#include "presentation/AudioManager.h"
#include "state/GameManager.h"

namespace game {

namespace {

PlayerSettings& Settings() { return GameManager::Instance->settings; }

void Click() {
    if (AudioManager::instance != nullptr) AudioManager::instance->Play("Click");
}

void Write(engine::Text* display, const std::string& text) {
    if (display != nullptr) display->text = text;
}

constexpr engine::BoundAction kActionOrder[] = {engine::BoundAction::Attack, engine::BoundAction::Parry,
                                                engine::BoundAction::Pause};

}  // namespace

void PlayerOptions::OnEnable() {
    ShowVolumes();
    ShowToggles();
    ShowKeys();
    Write(keysNote, "");
    if (keyPrompt != nullptr) keyPrompt->SetActive(false);
}

// Hiding the screen in the middle of a choice must end the capture too, since it belongs to the
// world's input and not to this screen.
void PlayerOptions::OnDisable() {
    if (!waiting_) return;
    waiting_ = false;
    world().input().StopCapture();
}

// --- volumes ---------------------------------------------------------------------------

void PlayerOptions::ShowVolumes() {
    const PlayerSettings& settings = Settings();
    Write(musicLabel, "Music " + std::to_string(settings.musicVolume) + " %");
    Write(effectsLabel, "Effects " + std::to_string(settings.effectsVolume) + " %");
    if (musicBar != nullptr) musicBar->value = PlayerSettings::Fraction(settings.musicVolume);
    if (effectsBar != nullptr) effectsBar->value = PlayerSettings::Fraction(settings.effectsVolume);
}

// `steps` is signed, so -1 lowers the volume by one `kVolumeStep`. The new volumes are applied
// before the click plays, or the click would sound at the old level. `ShowVolumes` reads the
// settings again, so the label shows what the setter stored, not the sum asked for.
void PlayerOptions::ChangeVolume(bool music, int steps) {
    PlayerSettings& settings = Settings();
    const int change = steps * PlayerSettings::kVolumeStep;
    if (music) {
        settings.SetMusicVolume(settings.musicVolume + change);
    } else {
        settings.SetEffectsVolume(settings.effectsVolume + change);
    }
    if (AudioManager::instance != nullptr) AudioManager::instance->ApplyVolumes();
    ShowVolumes();
    // The click is an effect: it tells how loud the effects now are.
    Click();
}

void PlayerOptions::MusicVolumeDown() { ChangeVolume(true, -1); }
void PlayerOptions::MusicVolumeUp() { ChangeVolume(true, 1); }
void PlayerOptions::EffectsVolumeDown() { ChangeVolume(false, -1); }
void PlayerOptions::EffectsVolumeUp() { ChangeVolume(false, 1); }

// --- motion and text ---------------------------------------------------------------------

void PlayerOptions::ShowToggles() {
    const PlayerSettings& settings = Settings();
    // Set without notifying, so that filling in the screen does not count as the player flipping
    // the toggle.
    if (reduceMotionToggle != nullptr) reduceMotionToggle->SetIsOnWithoutNotify(settings.reduceMotion);
    if (largerTextToggle != nullptr) largerTextToggle->SetIsOnWithoutNotify(settings.largerText);
}

void PlayerOptions::ReduceMotionToggle() { Settings().SetReduceMotion(reduceMotionToggle->isOn()); }

void PlayerOptions::LargerTextToggle() {
    Settings().SetLargerText(largerTextToggle->isOn());
    // The setting is stored first because `TextScale()` is read back from it.
    world().SetTextScale(Settings().TextScale());
}

// --- keys --------------------------------------------------------------------------------

void PlayerOptions::ShowKeys() {
    const engine::KeyBindings& keys = Settings().keys;
    for (const engine::BoundAction action : kActionOrder) {
        // The label arrays are indexed by the action's enum value, not by its place in
        // `kActionOrder`.
        const auto index = static_cast<std::size_t>(action);
        Write(keyLabels[index], engine::KeyCode::DisplayName(keys.SlotValue(action, false)));
        // Under the GAMEPAD heading: "A", "START".
        std::string button = engine::KeyCode::DisplayName(keys.SlotValue(action, true));
        // Only a leading "PAD " is cut, so "PAD A" becomes "A" and a name without that prefix
        // stays whole.
        if (button.rfind("PAD ", 0) == 0) button.erase(0, 4);
        Write(buttonLabels[index], button);
    }
}

void PlayerOptions::OpenKeys() {
    Click();
    ShowKeys();
    Write(keysNote, "");
    if (keysCard != nullptr) keysCard->SetActive(true);
}

void PlayerOptions::CloseKeys() {
    Click();
    CancelKeyChoice();
    if (keysCard != nullptr) keysCard->SetActive(false);
}

void PlayerOptions::ChooseKey(engine::BoundAction action, bool pad) {
    Click();
    // Both fields must be set before `AskForKey`, which builds its text from them.
    choosing_ = action;
    choosingPad_ = pad;
    waiting_ = true;
    world().input().StartCapture(pad);
    AskForKey();
    if (keyPrompt != nullptr) keyPrompt->SetActive(true);
}

void PlayerOptions::AskForKey() {
    const std::string title(engine::ActionTitle(choosing_));
    Write(keyPromptText, choosingPad_
                             ? "Press a gamepad button for " + title + ".\nBack or CANCEL keeps " +
                                   engine::KeyCode::DisplayName(Settings().keys.SlotValue(choosing_, true)) + "."
                             : "Press a key for " + title + ".\nEscape, Back or CANCEL keeps " +
                                   engine::KeyCode::DisplayName(Settings().keys.SlotValue(choosing_, false)) + ".");
}

// Works with no choice under way, as when `CloseKeys` calls it: the capture is stopped only if
// this screen was waiting.
void PlayerOptions::CancelKeyChoice() {
    if (waiting_) world().input().StopCapture();
    waiting_ = false;
    if (keyPrompt != nullptr) keyPrompt->SetActive(false);
}

void PlayerOptions::ResetKeys() {
    Click();
    Settings().ResetKeys();
    Settings().ApplyTo(world());
    ShowKeys();
    if (keysChanged) keysChanged();
    // This text is fixed and not built from the bindings, so it has to be kept in step with the
    // defaults.
    Write(keysNote, "Keys and buttons are back to X, Z, Escape and A, B, Start.");
}

void PlayerOptions::OnFrame() {
    if (!waiting_) return;
    engine::Input& input = world().input();
    if (!input.capturing()) {
        // The wait was given up elsewhere.
        CancelKeyChoice();
        return;
    }
    const int code = input.TakeCaptured();
    // No code yet: keep waiting and look again next frame.
    if (code == engine::KeyCode::kNone) return;
    // Escape is taken as cancel before the code is tried as a binding, so it cannot be picked
    // here, not even for Pause; `ResetKeys` is the way back to it.
    if (code == engine::KeyCode::kEscape) {
        CancelKeyChoice();
        Write(keysNote, "Nothing changed.");
        return;
    }
    PlayerSettings& settings = Settings();
    const std::string refusal = settings.keys.Refusal(choosing_, choosingPad_, code);
    // A refused code leaves the bindings, `waiting_` and `choosing_` as they were, so the next
    // code is tried for the same slot.
    if (!refusal.empty()) {
        // Still waiting: the prompt says why and asks again.
        input.StartCapture(choosingPad_);
        Write(keyPromptText, refusal + ".\nPress another " + (choosingPad_ ? "button" : "key") + " for " +
                                 std::string(engine::ActionTitle(choosing_)) + ".");
        return;
    }
    settings.SetKey(choosing_, choosingPad_, code);
    settings.ApplyTo(world());
    if (keysChanged) keysChanged();
    waiting_ = false;
    if (keyPrompt != nullptr) keyPrompt->SetActive(false);
    ShowKeys();
    Write(keysNote, engine::KeyCode::DisplayName(code) + " now " +
                        (choosing_ == engine::BoundAction::Attack  ? "attacks."
                         : choosing_ == engine::BoundAction::Parry ? "parries."
                                                                   : "pauses."));
    Click();
}

}  // namespace game
