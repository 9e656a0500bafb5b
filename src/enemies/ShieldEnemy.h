#pragma once

#include "enemies/StaggeringEnemy.h"

namespace game {

// The shield skeleton: walks in like the skeleton, but an attack against it dazes
// the player until a parry has staggered it (1 s); an attack during the stagger kills
// it, a second parry dazes. It winds up for 0.25 s when it comes within 1 unit of the
// character, and a parry during the wind-up cancels the hit; it attacks once per
// appearance, so after such a stagger it walks on past the player harmlessly. Pooled
// and tagged "ShieldEnemy"; the template's first child is the marker group with two
// marker icons.
class ShieldEnemy final : public StaggeringEnemy {
public:
    static constexpr EnemyKind kind{
        .speedOffset = 0.0f,
        .reach = 1.0f,
        .windUpSeconds = 0.25,
        .dyingBlink = {engine::WaitClock::Real, 0.1, engine::WaitClock::Scaled, 0.1},
        // Its body stays in the way of the player's actions while it dies.
        .colliderOffWhenDead = false,
        .spriteShownAtEnable = true,
    };
    static constexpr StaggerKind stagger{
        .seconds = 1.0,
        .poseBool = "IsStaggered",
        .poseBoolLoweredAtEnd = true,
        .blinkName = "StaggerFlash",
        .blinkClock = engine::WaitClock::Real,
        .blinkSeconds = 0.1,
    };

    ShieldEnemy() : StaggeringEnemy(kind, stagger) {}

    // Timed sequences under the shield skeleton.
    engine::Sequence AttackPlayer() { return WindUpAndStrike(); }
    engine::Sequence StaggerFlash() { return StaggerBlink(); }  // hidden for 0.1 s of real time
};

}  // namespace game
