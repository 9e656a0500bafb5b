#pragma once

#include "content/UiKit.h"

namespace game {
class PlayerOptions;
}

namespace content {

// The options card's rows for the player's own settings, each added at the next row
// of `rows` and wired to `options`: a volume slider (its label with the percentage,
// a bar, and - and + buttons a finger, the keys and a gamepad can press) ...
void AddVolumeRow(engine::GameObject& card, layout::CardRows& rows, game::PlayerOptions& options, bool music);
// ... the reduced-motion and larger-text toggles ...
void AddViewToggles(engine::GameObject& card, layout::CardRows& rows, game::PlayerOptions& options);
// ... and the button that opens the keys card, built over `panel`: each action's key
// and gamepad button (a press waits for the new one, with a prompt), a line saying
// what happened, RESET KEYS and DONE.
void AddKeysCard(engine::GameObject& card, layout::CardRows& rows, engine::GameObject& panel,
                 game::PlayerOptions& options);

// The height of a toggle's row, and the gap under each of these rows.
inline constexpr float kOptionRow = 80.0f;
inline constexpr float kOptionGap = 20.0f;
// Where a toggle stands in its row: right of its label.
inline constexpr engine::Vec2 kToggleShift{260.0f, 0.0f};

}  // namespace content
