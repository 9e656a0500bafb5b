#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Services.h"
#include "platform/engine/Input.h"
#include "platform/store/KeyValueStore.h"
#include "state/PlayerSettings.h"
#include "state/StoredKeys.h"

namespace {

using engine::BoundAction;
namespace KeyCode = engine::KeyCode;

// What a saved record makes of the settings: the values the game writes are taken
// as they are, anything else keeps its default, and a device's keys are dropped
// together when they could not all have been chosen.
TEST(PlayerSettings, LoadsWhatTheGameWritesAndKeepsDefaultsForAnythingElse) {
    struct Row {
        const char* name;
        std::vector<std::pair<const char*, int>> stored;
        int music;
        std::array<int, 3> keys;     // attack, parry, pause
        std::array<int, 3> buttons;  // the same on the gamepad
    };
    const std::array<int, 3> kKeys{'X', 'Z', KeyCode::kEscape};
    const std::array<int, 3> kButtons{KeyCode::kPadA, KeyCode::kPadB, KeyCode::kPadStart};
    const Row rows[] = {
        {"nothing saved", {}, 100, kKeys, kButtons},
        {"chosen keys, even one swapped onto another's old key",
         {{game::StoredKeys::kAttackKey, 'Z'},
          {game::StoredKeys::kParryKey, 'Q'},
          {game::StoredKeys::kMusicVolume, 40}},
         40,
         {'Z', 'Q', KeyCode::kEscape},
         kButtons},
        {"a volume out of range", {{game::StoredKeys::kMusicVolume, 250}}, 100, kKeys, kButtons},
        {"one key on two actions: the keyboard's keys are the defaults, the pad's stay",
         {{game::StoredKeys::kAttackKey, 'Q'},
          {game::StoredKeys::kParryKey, 'Q'},
          {game::StoredKeys::kPauseButton, KeyCode::kPadY}},
         100,
         kKeys,
         {KeyCode::kPadA, KeyCode::kPadB, KeyCode::kPadY}},
        {"a fixed key (Left parries)", {{game::StoredKeys::kAttackKey, KeyCode::kLeft}}, 100, kKeys, kButtons},
        {"a gamepad button on the keyboard", {{game::StoredKeys::kPauseKey, KeyCode::kPadB}}, 100, kKeys, kButtons},
        {"no key at all", {{game::StoredKeys::kAttackButton, 12345}}, 100, kKeys, kButtons},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        platform::ScopedServices services;
        for (const auto& [key, value] : row.stored) services.store().Write(key, value);
        game::PlayerSettings settings;
        settings.Load(services.store(), false);
        EXPECT_EQ(settings.musicVolume, row.music);
        EXPECT_EQ(settings.keys.keyboard, row.keys);
        EXPECT_EQ(settings.keys.gamepad, row.buttons);
    }
}

// The bindings are what the game hears: a chosen key presses the game's key for its
// action, the fixed keys stay, and a key pressed while one is being chosen presses
// nothing.
TEST(PlayerSettings, ChosenKeysPressTheGamesKeysAndAKeyBeingChosenPressesNothing) {
    engine::Input input;
    input.bindings.Slot(BoundAction::Attack, false) = KeyCode::kSpace;
    input.bindings.Slot(BoundAction::Pause, true) = KeyCode::kPadY;
    const auto down = [&input](int code) {
        input.QueuePressed(code);
        std::vector<engine::Input::Tap> taps;
        input.BeginFrame(taps);
        std::string keys;
        for (int key = 0; key < static_cast<int>(engine::Key::Count); ++key) {
            if (input.KeyDown(static_cast<engine::Key>(key))) keys += engine::KeyName(static_cast<engine::Key>(key));
        }
        return keys;
    };
    EXPECT_EQ(down(KeyCode::kSpace), "X");
    EXPECT_EQ(down('X'), "") << "the old key no longer attacks";
    EXPECT_EQ(down(KeyCode::kRight), "X") << "the arrow still does";
    EXPECT_EQ(down(KeyCode::kPadY), "Escape");
    EXPECT_EQ(down(KeyCode::kPadStart), "");
    EXPECT_EQ(down(KeyCode::kEscape), "Escape") << "Escape always pauses";

    input.StartCapture(false);
    EXPECT_EQ(down(KeyCode::kSpace), "");
    EXPECT_EQ(input.TakeCaptured(), KeyCode::kSpace);
    EXPECT_FALSE(input.capturing());
    input.StartCapture(false);
    EXPECT_EQ(down(KeyCode::kEscape), "") << "Escape gives up the wait, and does not pause";
    EXPECT_EQ(input.TakeCaptured(), KeyCode::kEscape);
}

}  // namespace
