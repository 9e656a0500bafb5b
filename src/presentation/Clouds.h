#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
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
    // The drift's direction, in the world and in the group's units, follows only from
    // how the cloud and its group are turned and scaled, which the scenery never
    // changes: it is worked out again only when they did.
    struct Turn {
        std::uint32_t values[6];
        const engine::GameObject* group;
        bool operator==(const Turn&) const = default;
    };
    static Turn TurnOf(const engine::GameObject& cloud);

    float endPos = -4.1f;
    bool turnKept_ = false;
    Turn keptTurn_{};
    engine::Vec2 worldAxis_{};
    engine::Affine fromWorld_{};
};

}  // namespace game
