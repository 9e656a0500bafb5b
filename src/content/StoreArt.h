#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/ShapeRecipe.h"

namespace content::art {

// Drawings of the store and the tutorial pages. The scenery (walls, dog, gate,
// stands, the chest) is in world units; the button looks and the page pictures'
// frames in reference pixels. Each is built once and lives for the whole process.

// The crew's quarters behind the character rack: plank walls, a lantern, a floor,
// wide enough to fill a landscape window, centred on the rack's row.
const engine::ShapeRecipe& CrewQuarters();
// The armoury behind the weapon rack and the gold rack: stone walls, a rack of spears.
const engine::ShapeRecipe& Armoury();
// The shop dog, sitting, facing left, about 0.9 units tall with its paws on y = 0.
const engine::ShapeRecipe& ShopDog();
// The jail gate's frame (it stays) and its bars (they rise when the gate opens),
// both about 2.6 wide and 2.9 tall, centred on the rack's row.
const engine::ShapeRecipe& JailGateFrame();
const engine::ShapeRecipe& JailGateBars();
// The plaque a weapon hangs on, about 1.6 × 2.4, centred.
const engine::ShapeRecipe& WeaponPlaque();
// The third rack's item: a chest of gold under a screen with a play mark, about
// 2.4 wide, with its bottom on y = 0.
const engine::ShapeRecipe& GoldChest();

// The action button: face and the base it drops onto, in each look.
const engine::ShapeRecipe& StoreButtonFace(engine::Vec2 size, engine::Color color);
const engine::ShapeRecipe& StoreButtonBase(engine::Vec2 size, engine::Color color);
// A left or right arrow of this size, drawn on a round wooden token.
const engine::ShapeRecipe& ArrowButton(engine::Vec2 size, bool pointsRight);
// The frame drawn over the chosen slot of the character grid.
const engine::ShapeRecipe& SelectionFrame(engine::Vec2 size);
// A cell of the character grid.
const engine::ShapeRecipe& GridCell(engine::Vec2 size);

}  // namespace content::art
