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

bool BoxCollider::SurelyMissedBy(Vec2 origin, Vec2 unit, float length) const {
    const GameObject& object = gameObject();
    if (object.parent() != nullptr) return false;
    // The box's middle is its offset turned and stretched away from the object, and its
    // corners half its stretched size from the middle: neither goes further than the
    // offset and the half size along both axes, stretched by the larger scale.
    const float stretch = std::max(std::fabs(object.localScale.x), std::fabs(object.localScale.y));
    const float reach =
        (std::fabs(offset.x) + std::fabs(offset.y) + 0.5f * (std::fabs(size.x) + std::fabs(size.y))) * stretch;
    const Vec2 position = object.localPosition;
    // Far more room than the rounding of the box's own sums could ever take.
    const float room = reach * 1.01f + 0.01f + 1e-5f * (std::fabs(position.x) + std::fabs(position.y));
    const Vec2 toObject = position - origin;
    const float along = toObject.x * unit.x + toObject.y * unit.y;
    const float across = toObject.x * unit.y - toObject.y * unit.x;
    // A NaN anywhere compares false: such a box is worked out as always.
    return along < -room || along > length + room || std::fabs(across) > room;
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
