#pragma once

namespace engine {
class World;
}

namespace content {

// Build indices of the game's scenes.
enum SceneIndex : int { kMainMenu = 0, kGame = 1, kTutorial = 2, kTutorial2 = 3, kTrials = 4 };

// Registers the five scenes with the world.
void RegisterScenes(engine::World& world);

}  // namespace content
