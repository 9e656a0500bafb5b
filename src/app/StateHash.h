#pragma once

#include <cstdint>
#include <string>

namespace engine {
class World;
}

namespace app {

// A 64-bit digest of what makes a run this run and no other: the scene and the time
// scale, every field of the game manager, the player's health and whether it can act,
// the spawner's clock, each enemy on the field (its kind, where it stands, its speed,
// whether it has attacked, is staggered or dying), how many timed sequences are
// running, and where the game's
// random stream stands. Two runs that play alike give the same digest frame for
// frame; the first frame where they part shows in it. Drawing-only state (clouds,
// camera shake, the cosmetic stream) stays out, so effects never change it.
//
// One walk over the switched-on objects and no allocation: cheap enough for every
// second of play, not meant for every frame.
std::uint64_t StateHash(const engine::World& world);

// The digest as 16 lower-case hex digits, as recordings and the console show it.
std::string StateHashText(std::uint64_t hash);

}  // namespace app
