#pragma once

namespace engine {
class World;
}

namespace content {

// The main menu (build index 0): the game state, the sound table and the consent
// panel live here, with the menu's screens.
void BuildMainMenuScene(engine::World& world);

// A placeholder for a scene whose content has not been built yet: a title and a way
// back to the main menu.
void BuildShellScene(engine::World& world, const char* title);

}  // namespace content
