#pragma once

#include "platform/engine/ShapeRecipe.h"

namespace content {

// Drawings of the enemies and what they drop, in world units. An enemy stands on
// y = 0 at its feet and faces left, towards the character. Built once, they live for
// the whole process.
const engine::ShapeRecipe& SkeletonDrawing();
const engine::ShapeRecipe& CoinDrawing();

// Tutorial marker icons, drawn in white so that the marker colours tint them: the
// sword asks for an attack, the shield for a parry. About 0.36 units across.
const engine::ShapeRecipe& AttackMarkerDrawing();
const engine::ShapeRecipe& ParryMarkerDrawing();

// The dark disc behind a marker icon, so that a dim icon still reads over the sky.
const engine::ShapeRecipe& MarkerBackingDrawing();

}  // namespace content
