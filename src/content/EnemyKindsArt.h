#pragma once

#include "platform/engine/ShapeRecipe.h"

namespace content {

// Drawings of the five enemy kinds beside the skeleton, in world units, each standing
// (or, for the fliers, hovering) over y = 0 and facing left, towards the character.
// Each reads at a glance by its outline and colour: a feathered arrow in flight, a
// green hooded ghoul, a skeleton behind a round iron shield, a purple squid on its
// tentacles, a slate-blue shark standing on its tail. Built once, they live for the
// whole process.
const engine::ShapeRecipe& ArrowDrawing();
const engine::ShapeRecipe& GhoulDrawing();
// The ghoul's second sprite, on its second child: the glowing eyes and the reaching
// claws, which stay lit when the body blinks.
const engine::ShapeRecipe& GhoulClawsDrawing();
const engine::ShapeRecipe& ShieldSkeletonDrawing();
const engine::ShapeRecipe& SquidDrawing();
const engine::ShapeRecipe& SharkDrawing();

}  // namespace content
