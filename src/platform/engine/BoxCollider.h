#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

// An axis-aligned box that ray casts can hit. Size and offset are in the object's
// local units; the object's world scale stretches the box, its rotation is ignored.
class BoxCollider final : public Component {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vec2 boxSize, Vec2 boxOffset = {}) : size(boxSize), offset(boxOffset) {}

    Vec2 size{1.0f, 1.0f};
    Vec2 offset{};

    struct Bounds {
        Vec2 min;
        Vec2 max;
    };
    // Where the box stands in the world now. Ray casts ask for every collider's
    // bounds on each cast, and most have not moved since the cast before: the bounds
    // of a collider on a top-level object are kept with the placement they came from
    // and worked out again only when it changed.
    Bounds WorldBounds() const;
    // Whether a ray from `origin` along `unit` (a direction of length one) for `length`
    // surely passes the box by, asked before the box itself is worked out. True only for
    // a collider on a top-level object, and only with room to spare: a circle round the
    // object holds the box whatever its turn, and the ray stays clear of that circle.
    bool SurelyMissedBy(Vec2 origin, Vec2 unit, float length) const;

private:
    void Attached() override;
    void Detached() override;
    void EnabledChanged() override;

    // What the bounds of a top-level object follow from, as bits (a changed sign of
    // zero counts as a change, so kept bounds are always the ones worked out afresh).
    struct Placement {
        std::uint32_t values[9];
        bool operator==(const Placement&) const = default;
    };
    Placement PlacementNow() const;
    Bounds BoundsFrom(const Affine& matrix) const;

    mutable bool kept_ = false;
    mutable Placement keptPlacement_{};
    mutable Bounds keptBounds_{};
};

}  // namespace engine
