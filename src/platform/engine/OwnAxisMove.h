#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace engine {

// A relative move of `object` by `distance` world units along one of its own axes
// (`axis` in its local frame, e.g. {0, 1} for its vertical axis), so a rotated
// button still drops along its own up. Moves add up; the opposite move undoes it.
inline void MoveAlongOwnAxis(GameObject& object, Vec2 axis, float distance) {
    const Vec2 worldAxis = object.WorldMatrix().ApplyToVector(axis).Normalized();
    object.Translate(worldAxis * distance);
}

}  // namespace engine
