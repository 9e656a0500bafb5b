#pragma once

#include <initializer_list>

#include "platform/engine/Math.h"

namespace engine {
class GameObject;
class Sprite;
class World;
struct ShapeRecipe;
}  // namespace engine

namespace content {

// How far the scenery's drawings reach from the middle of the field, in world units:
// past the edges of any window from 9:21 to 21:9 (and much further), so that the
// window around the field shows them going on.
inline constexpr float kSceneryReach = 40.0f;

// A sprite of scenery on `object`: drawn across the whole window, not only inside
// the field.
engine::Sprite& AddScenery(engine::GameObject& object, const engine::ShapeRecipe& drawing, int order);

// Where one drifting cloud starts, how fast it drifts (world units a second) and how
// large it is drawn.
struct CloudPlace {
    engine::Vec2 position;
    float speed;
    float scale;
};

// A group of clouds that drift left and wrap back to the right: each wraps to (5.77,
// −2) under the group, so the group's height sets where in the sky they return.
// `drawingScale` turns the drawing's units into world units.
void AddDriftingClouds(engine::World& world, engine::Vec2 groupPosition, const engine::ShapeRecipe& drawing,
                       float drawingScale, int order, std::initializer_list<CloudPlace> places);

}  // namespace content
