#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace game {

// On each cloud of the scenery: drifts left in game time (so pausing stops it) and,
// once its local x is at or below the left edge point, comes back on the right.
class Clouds final : public engine::Behaviour {
public:
    // Drift speed in world units per second; set per cloud by the scene.
    float moveSpeed = 1.0f;

    // Where a cloud comes back after passing the left edge point.
    static constexpr engine::Vec2 kWrapPosition{5.77f, -2.0f};

protected:
    void OnFrame() override;

private:
    float endPos = -4.1f;
};

}  // namespace game
