#pragma once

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
    Bounds WorldBounds() const;

private:
    void Attached() override;
    void Detached() override;
};

}  // namespace engine
