#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {
class AdScript;
}

namespace content {

// The stand-in advert network's screen, kept for the whole process: the advert, its
// countdown to the reward and its close button, over everything else.
void BuildAdvertScreen(engine::World& world);

// The scene's advert glue, on an object of its own.
game::AdScript& AddAdScript(engine::World& world);

}  // namespace content
