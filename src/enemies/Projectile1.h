#pragma once

#include "enemies/Enemy.h"

namespace game {

// The arrow: a missile that flies in fast and never stops. It strikes the character in
// the frame it comes within 0.2 units and flies on to the left edge. Only a parry
// destroys it; an attack against it dazes the player. Pooled under "Arrow1", tagged
// "Projectile1"; no animation controller. The template's first child is the marker
// group, hidden in the template: neither the creation nor the enable step hides it
// on account of the markers setting. The sprite is not shown again at enable.
class Projectile1 final : public Enemy {
public:
    static constexpr EnemyKind kind{
        .speedOffset = 1.0f,
        .reach = 0.2f,
        .windUpSeconds = 0.0,
        .dyingBlink = {engine::WaitClock::Scaled, 0.05, engine::WaitClock::Scaled, 0.05},
        .colliderOffWhenDead = true,
        .spriteShownAtEnable = false,
    };

    Projectile1() : Enemy(kind) {}

    // The marker icon inside the marker group; set by the template.
    engine::GameObject*& tutorialMarker = tutorialMarker1;
    // The arrow can still hurt the player: cleared once it has taken the last point.
    bool attacking = true;

    // The strike, at once, from the arrow's own frame; the arrow does not stop.
    void AttackPlayer() {
        if (attacking && StrikePlayer() == Strike::Fatal) attacking = false;
    }

protected:
    void OnEnable() override {
        attacking = true;
        Enemy::OnEnable();
    }
    void Reached() override {
        hasAttacked = true;
        AttackPlayer();
    }
};

}  // namespace game
