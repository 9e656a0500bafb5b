#pragma once

#include "enemies/StaggeringEnemy.h"

namespace game {

// The two slow walkers, the squid (`FleshDemon`) and the shark (`Shark`), which act
// alike step for step and number for number. They walk in half a unit per second
// slower than the skeleton, wind up for 0.5 s on coming within 1 unit of the
// character, and take the shield skeleton's stagger with a shorter length (0.75 s);
// they lose their collider when killed. Which actions stagger and kill them, and the
// kill count that retires their markers, are their rows of the table of kinds.
class SlowWalker : public StaggeringEnemy {
public:
    static constexpr EnemyKind kind{
        .speedOffset = -0.5f,
        .reach = 1.0f,
        .windUpSeconds = 0.5,
        .dyingBlink = {engine::WaitClock::Real, 0.1, engine::WaitClock::Scaled, 0.1},
        .colliderOffWhenDead = true,
        // A copy switched off during a blink comes back invisible.
        .spriteShownAtEnable = false,
    };
    static constexpr StaggerKind stagger{
        .seconds = 0.75,
        .poseBool = "IsStaggered",
        .poseBoolLoweredAtEnd = true,
        .blinkName = "Flash",
        .blinkClock = engine::WaitClock::Real,
        .blinkSeconds = 0.1,
    };

    // A kill that nothing in the game gives: stopped, a roll for gold and `Flash`, with
    // the collider left on and the enemy left switched on (unlike `Dead`).
    void Death() {
        moveSpeed = 0.0f;
        RollForGold();
        StartSequence("Flash", Flash());
    }

    // Timed sequences under the enemy.
    engine::Sequence AttackPlayer() { return WindUpAndStrike(); }
    engine::Sequence Flash() { return StaggerBlink(); }  // hidden for 0.1 s of real time

protected:
    SlowWalker() : StaggeringEnemy(kind, stagger) {}
};

}  // namespace game
