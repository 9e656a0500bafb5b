#pragma once

namespace console {
class JsonWriter;
}
namespace engine {
class World;
}

namespace app {

// The game's shared state for the automation console, each field under its own name:
// every public field of the game manager, the player controller's run fields, the
// spawner's clock and the enemies on the field.
void WriteGameState(const engine::World& world, console::JsonWriter& json);

}  // namespace app
