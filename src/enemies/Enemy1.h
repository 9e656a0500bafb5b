#pragma once

#include "enemies/Enemy.h"

namespace game {

// The skeleton, the plainest enemy: it walks in from the right, stops 1.5 units from
// the character, winds up for 0.2 s and hits once. One attack of the player kills it
// (`Death()`); a parry against it dazes the player. Pooled under "Enemy", tagged
// "Enemy"; the template's first child is the marker group with the marker icon.
class Enemy1 final : public Enemy {
public:
    static constexpr EnemyKind kind{
        .speedOffset = 0.0f,
        .reach = 1.5f,
        .windUpSeconds = 0.2,
        .dyingBlink = {engine::WaitClock::Scaled, 0.05, engine::WaitClock::Scaled, 0.05},
        .colliderOffWhenDead = true,
        .spriteShownAtEnable = true,
    };

    Enemy1() : Enemy(kind) {}

    // The marker icon inside the marker group; set by the template.
    engine::GameObject*& tutorialMarker = tutorialMarker1;

    // The player's kill: stopped, a roll for gold, then `Flash`. The collider stays on
    // until the skeleton switches itself off at the end of the blink.
    void Death() {
        moveSpeed = 0.0f;
        RollForGold();
        StartSequence("Flash", Flash());
    }

    // Timed sequences under the skeleton.
    engine::Sequence AttackPlayer() { return WindUpAndStrike(); }
    engine::Sequence Flash() { return BlinkAndLeave(); }
};

}  // namespace game
