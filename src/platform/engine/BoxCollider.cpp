#include <algorithm>
#include <cmath>

#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace engine {

BoxCollider::Bounds BoxCollider::WorldBounds() const {
    const Affine matrix = gameObject().WorldMatrix();
    const Vec2 center = matrix.Apply(offset);
    const Vec2 scale = matrix.AxisScale();
    const Vec2 half{std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f};
    return {center - half, center + half};
}

void BoxCollider::Attached() { world().colliders_.push_back(this); }

void BoxCollider::Detached() {
    auto& list = world().colliders_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Camera::Attached() { world().cameras_.push_back(this); }

void Camera::Detached() {
    auto& list = world().cameras_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::optional<RayHit> World::RayCast(Vec2 origin, Vec2 direction, float length) const {
    const Vec2 unit = direction.Normalized();
    if (length <= 0.0f || (unit.x == 0.0f && unit.y == 0.0f)) return std::nullopt;
    std::optional<RayHit> nearest;
    for (BoxCollider* collider : colliders_) {
        const GameObject& object = collider->gameObject();
        if (!collider->enabled() || !object.activeInHierarchy() ||
            object.layer == Layer::IgnoreRaycast) {
            continue;
        }
        const BoxCollider::Bounds bounds = collider->WorldBounds();
        // Slab test: the distances at which the ray enters and leaves the box.
        float enter = 0.0f;
        float leave = length;
        bool missed = false;
        const float originAxis[2] = {origin.x, origin.y};
        const float unitAxis[2] = {unit.x, unit.y};
        const float minAxis[2] = {bounds.min.x, bounds.min.y};
        const float maxAxis[2] = {bounds.max.x, bounds.max.y};
        for (int axis = 0; axis < 2 && !missed; ++axis) {
            if (unitAxis[axis] == 0.0f) {
                missed = originAxis[axis] < minAxis[axis] || originAxis[axis] > maxAxis[axis];
                continue;
            }
            float near = (minAxis[axis] - originAxis[axis]) / unitAxis[axis];
            float far = (maxAxis[axis] - originAxis[axis]) / unitAxis[axis];
            if (near > far) std::swap(near, far);
            enter = std::max(enter, near);
            leave = std::min(leave, far);
            missed = enter > leave;
        }
        // A box that only begins at the ray's very end is not reached.
        if (missed || enter >= length) continue;
        if (!nearest || enter < nearest->distance) {
            nearest = RayHit{collider, const_cast<GameObject*>(&object), enter, origin + unit * enter};
        }
    }
    return nearest;
}

Camera* World::MainCamera() const {
    Camera* fallback = nullptr;
    for (Camera* camera : cameras_) {
        if (!camera->IsActiveAndEnabled()) continue;
        if (camera->gameObject().name == "Main Camera") return camera;
        if (fallback == nullptr) fallback = camera;
    }
    return fallback;
}

}  // namespace engine
