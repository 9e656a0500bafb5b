/*
 * Loads the player's settings from the store, putting defaults in place of volumes and keys that
 * cannot be right, and writes each later change straight back. Load only fills the fields: a bad
 * value stays in the store until a setter replaces it. The setters change field and store together
 * but do not touch the world, so a new key or text size has to be handed over through ApplyTo.
 */
#include "state/PlayerSettings.h"

#include <algorithm>
#include <string>

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"
#include "state/StoredKeys.h"

namespace game {

namespace {

using engine::BoundAction;

platform::KeyValueStore& Store() { return platform::Services::Store(); }

const char* KeyOfSlot(BoundAction action, bool pad) {
    switch (action) {
        case BoundAction::Attack: return pad ? StoredKeys::kAttackButton : StoredKeys::kAttackKey;
        case BoundAction::Parry: return pad ? StoredKeys::kParryButton : StoredKeys::kParryKey;
        case BoundAction::Pause: break;
    }
    return pad ? StoredKeys::kPauseButton : StoredKeys::kPauseKey;
}

constexpr BoundAction kActions[] = {BoundAction::Attack, BoundAction::Parry, BoundAction::Pause};

// An out-of-range volume is not clamped: stored 250 and -5 both become 100, the same as a missing
// key.
int Volume(const platform::KeyValueStore& store, const char* key, bool report) {
    const int stored = store.Read(key, PlayerSettings::kFullVolume);
    if (stored >= 0 && stored <= PlayerSettings::kFullVolume) return stored;
    if (report)
        platform::Log::Line(std::string("Stored \"") + key + "\" is " + std::to_string(stored) +
                            ", not 0 to 100; using 100");
    return PlayerSettings::kFullVolume;
}

}  // namespace

void PlayerSettings::Load(const platform::KeyValueStore& store, bool report) {
    musicVolume = Volume(store, StoredKeys::kMusicVolume, report);
    effectsVolume = Volume(store, StoredKeys::kEffectsVolume, report);
    reduceMotion = store.Read(StoredKeys::kReduceMotion) == 1;
    largerText = store.Read(StoredKeys::kLargerText) == 1;
    // A device's keys are taken together, and all of them are dropped when one could
    // not have been chosen (a damaged save must never put one key on two actions).
    keys = {};
    const engine::KeyBindings defaults;
    for (const bool pad : {false, true}) {
        // All three slots are filled before the first check. With Attack and Parry swapped by the
        // player, checking while reading would set the new Attack key against the default Parry
        // key and refuse a good set.
        for (const BoundAction action : kActions) {
            keys.Slot(action, pad) = store.Read(KeyOfSlot(action, pad), defaults.SlotValue(action, pad));
        }
        for (const BoundAction action : kActions) {
            const int code = keys.SlotValue(action, pad);
            if (keys.Refusal(action, pad, code).empty()) continue;
            if (report) {
                platform::Log::Line(std::string("Stored \"") + KeyOfSlot(action, pad) + "\" is " +
                                    std::to_string(code) + ", which cannot be that key; using the default keys");
            }
            // The whole device is back on its defaults, so its remaining slots need no check; the
            // other device keeps its own keys.
            for (const BoundAction reset : kActions) keys.Slot(reset, pad) = defaults.SlotValue(reset, pad);
            break;
        }
    }
}

// Clamped before it is kept, so a step up from 100 to 110 stays at 100 and Load never meets a
// volume it would replace.
void PlayerSettings::SetMusicVolume(int percent) {
    musicVolume = std::clamp(percent, 0, kFullVolume);
    Store().Write(StoredKeys::kMusicVolume, musicVolume);
}

void PlayerSettings::SetEffectsVolume(int percent) {
    effectsVolume = std::clamp(percent, 0, kFullVolume);
    Store().Write(StoredKeys::kEffectsVolume, effectsVolume);
}

void PlayerSettings::SetReduceMotion(bool on) {
    reduceMotion = on;
    Store().Write(StoredKeys::kReduceMotion, on ? 1 : 0);
}

void PlayerSettings::SetLargerText(bool on) {
    largerText = on;
    Store().Write(StoredKeys::kLargerText, on ? 1 : 0);
}

// The caller must pass a code that Refusal accepts: a refused one costs the device all three of
// its keys at the next Load.
void PlayerSettings::SetKey(BoundAction action, bool pad, int code) {
    keys.Slot(action, pad) = code;
    Store().Write(KeyOfSlot(action, pad), code);
}

void PlayerSettings::ResetKeys() {
    const engine::KeyBindings defaults;
    for (const bool pad : {false, true}) {
        for (const BoundAction action : kActions) {
            // Only slots that differ are written, and through SetKey, so field and store stay in
            // step.
            if (keys.SlotValue(action, pad) != defaults.SlotValue(action, pad)) {
                SetKey(action, pad, defaults.SlotValue(action, pad));
            }
        }
    }
}

void PlayerSettings::ApplyTo(engine::World& world) const {
    world.input().bindings = keys;
    world.SetTextScale(TextScale());
}

}  // namespace game
