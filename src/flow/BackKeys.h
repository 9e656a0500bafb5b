#pragma once

#include "flow/Scene.h"

namespace engine {
class Input;
}

namespace game {

// The one step from keys to the screens' way back, so that a key the player chooses
// plugs in here: Escape (which a gamepad's Start sends too) and Backspace in every
// scene, and a gamepad's B in the menus. On a field, a run's or a training's, B is
// the parry and nothing more. What going back does on each screen is the screen's:
// in a run it is the pause button, and RESUME while paused.
bool BackAsked(const engine::Input& input, Scene scene);

}  // namespace game
