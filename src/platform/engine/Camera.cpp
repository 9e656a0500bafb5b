/*
 * Keeps the world's camera list in step with attached cameras, raising `cameraChanges_` when one
 * is added, removed, or switched on or off.
 */
#include "platform/engine/Camera.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace engine {

void Camera::Attached() {
    world().cameras_.push_back(this);
    ++world().cameraChanges_;
}

void Camera::Detached() {
    auto& list = world().cameras_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    ++world().cameraChanges_;
}

void Camera::EnabledChanged() { ++world().cameraChanges_; }

}  // namespace engine
