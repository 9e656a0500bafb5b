/*
 * Decides when the skeleton resets, attacks and dies, and hands the steps themselves to the
 * EnemyLife helpers, which work on the object passed to them. The x returned by the frame's walk
 * serves both the reach test and the field watch, so the walk must come first.
 */
#include "enemies/Enemy1.h"

#include "platform/engine/Animator.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sprite.h"
#include "spawning/ObjectPooler.h"

namespace game {

void Enemy1::OnCreate() {
    EnemyLife::TakeParts(*this);
    anim = gameObject().Get<engine::Animator>();
    EnemyLife::MarkersAtCreation(*this);
}

void Enemy1::OnFirstEnable() { objPool = ObjectPooler::Instance; }

void Enemy1::OnEnable() {
    spriteRenderer->tint = EnemyLife::kSilhouette;
    moveSpeed = EnemyLife::WalkingSpeed<Enemy1>();
    spriteRenderer->SetVisible(true);
    inRange = false;
    EnemyLife::SetMarkerColour(tutorialMarker, EnemyLife::kDimMarker);
    col->SetEnabled(true);
    hasAttacked = false;
    EnemyLife::MarkersAtEnable(*this);
}

void Enemy1::OnFrame() {
    const float x = EnemyLife::Walk(*this);
    if (EnemyLife::InReach(*this, x) && !hasAttacked) {
        moveSpeed = 0.0f;
        // Set as the attack starts, so later frames within reach cannot start a second one;
        // OnEnable clears it.
        hasAttacked = true;
        StartSequence("AttackPlayer", AttackPlayer());
    }
    EnemyLife::WatchField(*this, x, tutorialMarker);
}

engine::Sequence Enemy1::AttackPlayer() { return EnemyLife::WindUpAndStrike(*this); }

// Starts its own blink, so calling it is enough, whereas Dead returns a sequence for the caller to
// run.
void Enemy1::Death() {
    moveSpeed = 0.0f;
    RollForGold();
    StartSequence("Flash", Flash());
}

engine::Sequence Enemy1::Flash() { return EnemyLife::BlinkAndLeave(*this); }

engine::Sequence Enemy1::Dead() { return EnemyLife::Dead(*this); }

engine::Sequence Enemy1::DeleteEnemy() { return EnemyLife::DeleteEnemy(gameObject()); }

void Enemy1::RollForGold() { EnemyLife::RollForGold(gameObject(), objPool); }

}  // namespace game
