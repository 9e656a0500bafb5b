#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/ShapeRecipe.h"

namespace content {

// Bone, its shade and the eye sockets: every skeleton of the crew shares them.
namespace bones {
inline constexpr engine::Color kBone = engine::Color::Bytes(236, 230, 208);
inline constexpr engine::Color kBoneShade = engine::Color::Bytes(186, 178, 152);
inline constexpr engine::Color kSocket = engine::Color::Bytes(24, 20, 26);
}  // namespace bones

// The drawing with a rim of `thickness` round every shape, drawn first so it shows
// only at the figure's edge: what keeps a figure apart from the sea, the sky and the
// figure behind it.
engine::ShapeRecipe Outlined(const engine::ShapeRecipe& drawing, float thickness, engine::Color rim);
inline constexpr engine::Color kDarkRim = engine::Color::Bytes(22, 16, 26);
inline constexpr engine::Color kLightRim = engine::Color::Bytes(226, 238, 246);
inline constexpr float kRimThickness = 0.04f;
// `Make`'s drawing with the usual rim, for `Cached`.
template <engine::ShapeRecipe (*Make)(), const engine::Color& rim = kDarkRim>
engine::ShapeRecipe OutlinedWith() {
    return Outlined(Make(), kRimThickness, rim);
}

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
