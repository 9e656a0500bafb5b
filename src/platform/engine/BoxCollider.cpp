#include "platform/engine/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace engine {

BoxCollider::Placement BoxCollider::PlacementNow() const {
    const GameObject& object = gameObject();
    return {{BitsOf(object.localPosition.x), BitsOf(object.localPosition.y), BitsOf(object.localRotation),
             BitsOf(object.localScale.x), BitsOf(object.localScale.y), BitsOf(size.x), BitsOf(size.y), BitsOf(offset.x),
             BitsOf(offset.y)}};
}

BoxCollider::Bounds BoxCollider::WorldBounds() const {
    const GameObject& object = gameObject();
    if (object.parent() != nullptr) return BoundsFrom(object.WorldMatrix());
    const Placement placement = PlacementNow();
    if (!kept_ || placement != keptPlacement_) {
        keptBounds_ = BoundsFrom(object.LocalMatrix());
        keptPlacement_ = placement;
        kept_ = true;
    }
    return keptBounds_;
}

BoxCollider::Bounds BoxCollider::BoundsFrom(const Affine& matrix) const {
    const Vec2 center = matrix.Apply(offset);
    const Vec2 scale = matrix.AxisScale();
    const Vec2 half{std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f};
    return {center - half, center + half};
}

void BoxCollider::Attached() {
    world().colliders_.push_back(this);
    ++world().colliderChanges_;
}

void BoxCollider::Detached() {
    auto& list = world().colliders_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    ++world().colliderChanges_;
}

void BoxCollider::EnabledChanged() { ++world().colliderChanges_; }

}  // namespace engine
