#pragma once

namespace engine {
class World;
}

namespace content {

// Registers the five scenes with the world.
void RegisterScenes(engine::World& world);

}  // namespace content
