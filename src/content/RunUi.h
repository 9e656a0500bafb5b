#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {
class SceneManagement;
}

#include "flow/Scene.h"

namespace content {

// Adds the screens of a run to the game scene: the in-run displays (score, gold, the
// pause button, the countdown), the pause overlay with its mute toggle and a way
// back to the menu, the head-start panel and its croc, the death panel with its
// continue buttons and the end-of-run panel, and the "SceneManager" object wired to
// all of them and to the scene's player controller and spawner objects.
//
// Returns the scene's SceneManagement. Its `inGame_UI` is the group that hides at a
// death and comes back with a continue: the attack and parry buttons belong under it.
// Fails with a message naming the missing piece when the wiring is incomplete.
// The trials scene's death panel instead shows the trial's progress and leads to
// the next run or the trial's summary, which has its own panel.
game::SceneManagement& AddRunUi(engine::World& world, engine::GameObject& playerController, engine::GameObject& spawner,
                                game::Scene scene);

// Fails with a clear message when the scene's SceneManagement misses a reference that
// its scene needs.
void CheckSceneManagerWiring(const game::SceneManagement& screens, game::Scene scene);

}  // namespace content
