/*
 * Tests Escape and Backspace first, whatever the scene; a gamepad's B counts only in `MainMenu`.
 */
#include "flow/BackKeys.h"

#include "platform/engine/Input.h"

namespace game {

bool BackAsked(const engine::Input& input, Scene scene) {
    if (input.KeyDown(engine::Key::Escape) || input.KeyDown(engine::Key::Backspace)) return true;
    return scene == Scene::MainMenu && input.KeyDown(engine::Key::GamepadB);
}

}  // namespace game
