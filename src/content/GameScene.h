#pragma once

#include "platform/engine/Math.h"

namespace engine {
class GameObject;
class World;
struct Template;
}  // namespace engine

namespace game {
class PlayerController;
}

namespace content {

// The game scene (build index 1): a run from its start to the player's death. It
// relies on the game manager and the audio manager that the main menu created and
// kept, and stops with a message naming whatever piece is missing.
void BuildGameScene(engine::World& world);

// The trials scene (build index 4): the same run, without the head-start offer; its
// death panel records the run in the trial and leads to the next run or, after the
// third, to the trial's summary.
void BuildTrialsScene(engine::World& world);

// The pieces of a fight that the run scenes and the tutorial scenes share.
// The camera (with its shake), the sky with its drifting clouds, the sea and the pier.
void BuildField(engine::World& world);
// The spawner, which places the equipped character and weapon, and the pools of every
// enemy kind and of the coins. Returns the spawner's object.
engine::GameObject& BuildSpawning(engine::World& world);
// The attack and parry buttons, the keys' hint and the miss label, under `inGameUi`.
void BuildControls(engine::GameObject& inGameUi, game::PlayerController& controller);

// The field's geometry, in world units. The view is 10 units high, centred on the
// origin; a portrait screen shows x from about −2.8 to 2.8.
inline constexpr engine::Vec2 kCharacterPosition{-1.9f, -1.0f};
// Just beyond the right edge of a portrait view, on the character's line.
inline constexpr engine::Vec2 kSpawnPoint{3.4f, -1.0f};

// Templates of the run scenes (the game scene and the trials scene).
const engine::Template& CharacterTemplate(int number);  // tagged "Player", the hand as child 0
const engine::Template& WeaponTemplate(int number);
const engine::Template& SkeletonTemplate();
const engine::Template& ArrowTemplate();           // pooled under "Arrow1"
const engine::Template& GhoulTemplate();           // pooled under "Arrow2"
const engine::Template& ShieldSkeletonTemplate();  // pooled under "ShieldEnemy"
const engine::Template& SquidTemplate();           // pooled under "FleshDemon"
const engine::Template& SharkTemplate();           // pooled under "Shark"
const engine::Template& CoinTemplate();

}  // namespace content
