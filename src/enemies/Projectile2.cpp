#include "enemies/Projectile2.h"

#include "platform/Log.h"
#include "platform/engine/Animator.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sprite.h"
#include "spawning/ObjectPooler.h"

namespace game {

engine::Sprite* Projectile2::SecondSprite() const { return gameObject().Child(1).Get<engine::Sprite>(); }

void Projectile2::OnCreate() {
    EnemyLife::TakeParts(*this);
    anim = gameObject().Child(1).Get<engine::Animator>();
    EnemyLife::MarkersAtCreation(*this);
}

void Projectile2::OnFirstEnable() { objPool = ObjectPooler::Instance; }

void Projectile2::OnEnable() {
    col->SetEnabled(true);
    attacking = true;
    blocked = false;
    dead = false;
    moveSpeed = EnemyLife::WalkingSpeed<Projectile2>();
    spriteRenderer->SetVisible(true);
    spriteRenderer->tint = EnemyLife::kSilhouette;
    if (engine::Sprite* second = SecondSprite()) second->tint = EnemyLife::kSilhouette;
    EnemyLife::SetMarkerColour(tutorialMarker1, EnemyLife::kDimMarker);
    EnemyLife::SetMarkerColour(tutorialMarker2, EnemyLife::kDimMarker);
    inRange = false;
    hasAttacked = false;
    EnemyLife::MarkersAtEnable(*this);
}

void Projectile2::OnFrame() {
    const float x = EnemyLife::Walk(*this);
    if (EnemyLife::InReach(*this, x) && !hasAttacked) {
        hasAttacked = true;
        AttackPlayer();
    }
    EnemyLife::WatchField(*this, x, tutorialMarker1, SecondSprite());
}

void Projectile2::AttackPlayer() {
    if (!attacking) return;
    if (EnemyLife::StrikePlayer(*this) == EnemyLife::Strike::Fatal) {
        attacking = false;
        platform::Log::Line("Dead");
    }
}

engine::Sequence Projectile2::Blocked() { return Stagger::Blocked(*this, "Flash", &Projectile2::Flash); }

engine::Sequence Projectile2::Dead() { return EnemyLife::Dead(*this); }

engine::Sequence Projectile2::Flash() { return Stagger::Blink(*this); }

engine::Sequence Projectile2::IconColorChange() { return Stagger::IconColorChange(*this); }

engine::Sequence Projectile2::DeleteEnemy() { return EnemyLife::DeleteEnemy(gameObject()); }

void Projectile2::RollForGold() { EnemyLife::RollForGold(gameObject(), objPool); }

}  // namespace game
