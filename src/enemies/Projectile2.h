#pragma once

#include "enemies/StaggeringEnemy.h"

namespace game {

// The ghoul: flies in like the arrow, fast and never stopping, and strikes the
// character in the frame it comes within 0.2 units. An attack staggers it for 1 s; a
// parry while it is staggered kills it; a parry on a ghoul that is not staggered
// dazes the player, and a second attack on a staggered one exhausts the player.
// Pooled under "Arrow2", tagged "Projectile2". The template's first child is the
// marker group with two marker icons; its second child carries the second sprite
// (which fades in with the first) and the animation controller.
class Projectile2 final : public StaggeringEnemy {
public:
    static constexpr EnemyKind kind{
        .speedOffset = 1.0f,
        .reach = 0.2f,
        .windUpSeconds = 0.0,
        .dyingBlink = {engine::WaitClock::Real, 0.1, engine::WaitClock::Scaled, 0.1},
        .colliderOffWhenDead = true,
        .spriteShownAtEnable = true,
    };
    // The ghoul's pose stays "hit" once it has been staggered; its blink is on game time.
    static constexpr StaggerKind stagger{
        .seconds = 1.0,
        .poseBool = "ghoul_Is_Hit",
        .poseBoolLoweredAtEnd = false,
        .blinkName = "Flash",
        .blinkClock = engine::WaitClock::Scaled,
        .blinkSeconds = 0.1,
    };

    Projectile2() : StaggeringEnemy(kind, stagger) {}

    // The ghoul can still hurt the player: cleared once it has taken the last point.
    bool attacking = true;

    // The strike, at once, from the ghoul's own frame; the ghoul keeps its speed.
    void AttackPlayer();
    // Under the ghoul: the stagger's blink of the main sprite.
    engine::Sequence Flash() { return StaggerBlink(); }

protected:
    // Creation: as every enemy's, with the animation controller of the second child.
    void OnCreate() override;
    void OnEnable() override {
        attacking = true;
        StaggeringEnemy::OnEnable();
    }
    // A staggered ghoul stands still and so never closes in.
    void Reached() override {
        hasAttacked = true;
        AttackPlayer();
    }
    // Both sprites fade in together.
    void Tint(engine::Color tint) override;

private:
    engine::Sprite* claws_ = nullptr;
};

}  // namespace game
