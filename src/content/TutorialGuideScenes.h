#pragma once

namespace engine {
class World;
}

namespace content {

// The first tutorial scene (build index 2): the skeleton and the arrow, one at a
// time, on the run's own field; then the choice between a run and the second
// tutorial. A way back to the menu is always in view.
void BuildTutorialScene(engine::World& world);

// The second tutorial scene (build index 3): the four kinds that must be staggered
// first (ghoul, shield skeleton, squid and shark); then a run.
void BuildTutorial2Scene(engine::World& world);

}  // namespace content
