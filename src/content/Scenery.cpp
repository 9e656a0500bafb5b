/*
 * Populates the sky around the field. AddDriftingClouds makes one parent object with a child per
 * listed place, and each child gets its sprite through AddScenery and its own drift speed.
 */
#include "content/Scenery.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"
#include "presentation/Clouds.h"

namespace content {

engine::Sprite& AddScenery(engine::GameObject& object, const engine::ShapeRecipe& drawing, int order) {
    auto& sprite = object.Add<engine::Sprite>(&drawing, order);
    sprite.scenery = true;
    return sprite;
}

void AddDriftingClouds(engine::World& world, engine::Vec2 groupPosition, const engine::ShapeRecipe& drawing,
                       float drawingScale, int order, std::initializer_list<CloudPlace> places) {
    engine::GameObject& clouds = world.CreateObject("Clouds");
    clouds.localPosition = groupPosition;
    int number = 0;
    for (const CloudPlace& place : places) {
        engine::GameObject& cloud = world.CreateObject("Cloud" + std::to_string(++number), &clouds);
        cloud.localPosition = place.position;
        // The two scales multiply, the same on both axes: 0.01 for the drawing and 1.5 for the
        // place give 0.015, so the cloud keeps its proportions.
        cloud.localScale = {drawingScale * place.scale, drawingScale * place.scale};
        AddScenery(cloud, drawing, order);
        cloud.Add<game::Clouds>().moveSpeed = place.speed;
    }
}

}  // namespace content
