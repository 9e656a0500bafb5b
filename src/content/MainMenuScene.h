#pragma once

namespace engine {
class World;
}

namespace content {

// The main menu (build index 0): the game state, the sound table and the consent
// panel live here, with the menu's screens.
void BuildMainMenuScene(engine::World& world);

}  // namespace content
