/*
 * Drives a missile that strikes in the frame it comes into reach, with no wind-up and no change of
 * speed. Each enable resets the state left by the previous use, and each frame then moves, tests
 * the reach and runs the shared field checks, in that order.
 */
#include "enemies/Projectile1.h"

#include "platform/engine/BoxCollider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sprite.h"
#include "spawning/ObjectPooler.h"

namespace game {

void Projectile1::OnCreate() {
    EnemyLife::TakeParts(*this);
    EnemyLife::MarkersAtCreation(*this);
}

// If the instance is null at this point, kills still pay gold but no coin appears.
void Projectile1::OnFirstEnable() { objPool = ObjectPooler::Instance; }

void Projectile1::OnEnable() {
    attacking = true;
    hasAttacked = false;
    col->SetEnabled(true);
    moveSpeed = EnemyLife::WalkingSpeed<Projectile1>();
    spriteRenderer->tint = EnemyLife::kSilhouette;
    inRange = false;
    EnemyLife::SetMarkerColour(tutorialMarker, EnemyLife::kDimMarker);
    EnemyLife::MarkersAtEnable(*this);
}

void Projectile1::OnFrame() {
    const float x = EnemyLife::Walk(*this);
    if (EnemyLife::InReach(*this, x) && !hasAttacked) {
        // Stays set until the next enable, so the later frames spent within reach do not strike
        // again.
        hasAttacked = true;
        AttackPlayer();
    }
    EnemyLife::WatchField(*this, x, tutorialMarker);
}

void Projectile1::AttackPlayer() {
    if (!attacking) return;
    // A wounding strike leaves `attacking` set; only the fatal one clears it.
    if (EnemyLife::StrikePlayer(*this) == EnemyLife::Strike::Fatal) attacking = false;
}

engine::Sequence Projectile1::Dead() { return EnemyLife::Dead(*this); }

engine::Sequence Projectile1::DeleteEnemy() { return EnemyLife::DeleteEnemy(gameObject()); }

void Projectile1::RollForGold() { EnemyLife::RollForGold(gameObject(), objPool); }

}  // namespace game
