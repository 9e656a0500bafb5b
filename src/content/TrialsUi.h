#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {
class SceneManagement;
}

namespace content {

// The trials scene's own screens: which run of the trial this is, in the run's
// display group of `runCanvas`; on `overlays`, the death panel with the trial's
// progress (the scores so far, the progress line, the next run or the summary) and
// the summary with all three scores and their average. Adds the "TrialsMode"
// object and wires it and the SceneManagement's trials references.
void BuildTrialsPanels(engine::World& world, engine::GameObject& runCanvas, engine::GameObject& overlays,
                       game::SceneManagement& screens);

}  // namespace content
