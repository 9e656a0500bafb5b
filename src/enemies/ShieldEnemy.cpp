/*
 * Runs an enemy that walks in, stops within reach and strikes after a wind-up, unless it is
 * staggered first. The frame step starts the attack as a sequence, and `blocked` links the two: it
 * bars a new attack and is read again when the wind-up ends. Enable clears these flags, because
 * the same object is used again.
 */
#include "enemies/ShieldEnemy.h"

#include "platform/engine/Animator.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sprite.h"
#include "spawning/ObjectPooler.h"

namespace game {

void ShieldEnemy::OnCreate() {
    EnemyLife::TakeParts(*this);
    anim = gameObject().Get<engine::Animator>();
}

void ShieldEnemy::OnFirstEnable() { objPool = ObjectPooler::Instance; }

void ShieldEnemy::OnEnable() {
    blocked = false;
    dead = false;
    inRange = false;
    moveSpeed = EnemyLife::WalkingSpeed<ShieldEnemy>();
    // A dying blink cut short in its hidden half would otherwise leave the reused enemy invisible.
    spriteRenderer->SetVisible(true);
    spriteRenderer->tint = EnemyLife::kSilhouette;
    EnemyLife::SetMarkerColour(tutorialMarker1, EnemyLife::kDimMarker);
    EnemyLife::SetMarkerColour(tutorialMarker2, EnemyLife::kDimMarker);
    col->SetEnabled(true);
    hasAttacked = false;
    EnemyLife::MarkersAtEnable(*this);
}

void ShieldEnemy::OnFrame() {
    const float x = EnemyLife::Walk(*this);
    // With the character at x -2 and a reach of 1, the attack starts once x falls below -1.
    if (EnemyLife::InReach(*this, x) && !blocked && !hasAttacked) {
        // Not cleared when a stagger cancels the wind-up, so that attack is spent until the next
        // enable.
        hasAttacked = true;
        // Holds the enemy still through the wind-up; the strike gives the speed back only when it
        // wounds the player.
        moveSpeed = 0.0f;
        StartSequence("AttackPlayer", AttackPlayer());
    }
    EnemyLife::WatchField(*this, x, tutorialMarker1);
}

engine::Sequence ShieldEnemy::AttackPlayer() { return EnemyLife::WindUpAndStrike(*this); }

engine::Sequence ShieldEnemy::Blocked() {
    return Stagger::Blocked(*this, "StaggerFlash", &ShieldEnemy::StaggerFlash);
}

engine::Sequence ShieldEnemy::Dead() { return EnemyLife::Dead(*this); }

engine::Sequence ShieldEnemy::StaggerFlash() { return Stagger::Blink(*this); }

engine::Sequence ShieldEnemy::IconColorChange() { return Stagger::IconColorChange(*this); }

engine::Sequence ShieldEnemy::DeleteEnemy() { return EnemyLife::DeleteEnemy(gameObject()); }

void ShieldEnemy::RollForGold() { EnemyLife::RollForGold(gameObject(), objPool); }

}  // namespace game
