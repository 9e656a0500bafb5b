/*
 * Computes a collider's box in world space and keeps the world's collider list matched to the
 * colliders attached.
 */
#include "platform/engine/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace engine {

BoxCollider::Bounds BoxCollider::WorldBounds() const {
    const Affine matrix = gameObject().WorldMatrix();
    const Vec2 center = matrix.Apply(offset);
    const Vec2 scale = matrix.AxisScale();
    // Absolute values keep min below max when a scale is negative: size 2 at scale -3 gives half
    // 3.
    const Vec2 half{std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f};
    return {center - half, center + half};
}

void BoxCollider::Attached() { world().colliders_.push_back(this); }

void BoxCollider::Detached() {
    auto& list = world().colliders_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace engine
