#pragma once

#include "enemies/EnemyLife.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Sprite.h"

namespace game {

// What sets one kind's stagger apart, beside its length (`EnemyKind::staggerSeconds`).
struct StaggerKind {
    // The animation bool raised for the stagger.
    const char* poseBool;
    // Whether the end of the stagger lowers it again (the ghoul leaves it raised).
    bool poseBoolLoweredAtEnd;
    // The blink at the start of the stagger: the sprite hidden this long, on this clock.
    engine::WaitClock blinkClock;
    double blinkSeconds;
};

// The stagger that the ghoul, the shield skeleton, the squid and the shark share: the
// right first action of the player sets `blocked` and starts `Blocked` under the
// player controller's own object. The enemy halts, blinks once, lights its second
// marker icon 0.2 s in, and walks on when the stagger ends, unless it was killed
// meanwhile (`dead`). A kind declares its `StaggerKind` as `stagger` beside its
// `EnemyKind`, keeps its own fields (`blocked`, `dead`, `anim`, `tutorialMarker2`),
// and befriends `Stagger` as it does `EnemyLife`.
struct Stagger {
    // Game time from the staggering action to the second marker icon lighting.
    static constexpr double kSecondMarkerLights = 0.2;

    // The kind's `Blocked`. `blinkName` and `blink` are the kind's own blink ("Flash"
    // or "StaggerFlash"), started under the enemy. Runs under the player controller,
    // so it reaches its end even when the enemy is switched off meanwhile; the
    // sequences it starts under the enemy end with the enemy.
    template <class Enemy>
    static engine::Sequence Blocked(Enemy& enemy, const char* blinkName, engine::Sequence (Enemy::*blink)()) {
        if (enemy.blocked) {
            enemy.StartSequence("IconColorChange", enemy.IconColorChange());
            enemy.anim->SetBool(Enemy::stagger.poseBool, true);
            enemy.moveSpeed = 0.0f;
            enemy.StartSequence(blinkName, (enemy.*blink)());
            co_await engine::WaitSeconds(Enemy::kind.staggerSeconds);
            enemy.blocked = false;
            if constexpr (Enemy::stagger.poseBoolLoweredAtEnd) enemy.anim->SetBool(Enemy::stagger.poseBool, false);
        }
        if (!enemy.dead) {
            enemy.moveSpeed = EnemyLife::WalkingSpeed<Enemy>();
            EnemyLife::SetMarkerColour(enemy.tutorialMarker2, EnemyLife::kDimMarker);
        }
    }

    // The second marker icon lit a moment into the stagger (under the enemy).
    template <class Enemy>
    static engine::Sequence IconColorChange(Enemy& enemy) {
        co_await engine::WaitSeconds(kSecondMarkerLights);
        EnemyLife::SetMarkerColour(enemy.tutorialMarker2, EnemyLife::kLitMarker);
    }

    // The stagger's blink (under the enemy): the sprite hidden, then shown again.
    template <class Enemy>
    static engine::Sequence Blink(Enemy& enemy) {
        enemy.spriteRenderer->SetVisible(false);
        co_await EnemyLife::Wait(Enemy::stagger.blinkClock, Enemy::stagger.blinkSeconds);
        enemy.spriteRenderer->SetVisible(true);
    }
};

}  // namespace game
