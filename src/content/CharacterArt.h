#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/ShapeRecipe.h"

namespace content {

// Drawings of the eight characters and nineteen weapons, by catalogue number, in
// world units. A character is about 1.6 units tall, stands on y = 0 at its feet and
// faces right. A weapon is drawn as held by a hand at its origin, pointing up and a
// little forward (right). Numbers outside the catalogue give the starting item's
// drawing. The drawings are built once and live for the whole process.
const engine::ShapeRecipe& CharacterDrawing(int number);
const engine::ShapeRecipe& WeaponDrawing(int number);

// Where the character's weapon hand is, relative to its feet: the hand object
// (child 0 of a character) goes here, and the weapon hangs under the hand.
engine::Vec2 CharacterHandPosition(int number);

}  // namespace content
