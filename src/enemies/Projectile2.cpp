/*
 * Adds to the staggering enemy what its second sprite and instant strike need: the parts are taken
 * from the second child at creation, and each tint goes to both sprites.
 */
#include "enemies/Projectile2.h"

#include "platform/Log.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sprite.h"

namespace game {

void Projectile2::OnCreate() {
    StaggeringEnemy::OnCreate();
    // Child 0 is the marker group, so the drawn part is child 1. Its animator is assigned after
    // the base step so that it is the one left in `anim`.
    engine::GameObject& second = gameObject().Child(1);
    anim = second.Get<engine::Animator>();
    claws_ = second.Get<engine::Sprite>();
}

void Projectile2::AttackPlayer() {
    if (!attacking) return;
    if (StrikePlayer() == Strike::Fatal) {
        attacking = false;
        platform::Log::Line("Dead");
    }
}

void Projectile2::Tint(engine::Color tint) {
    StaggeringEnemy::Tint(tint);
    // The second sprite is optional here; without one only the main sprite is tinted.
    if (claws_ != nullptr) claws_->tint = tint;
}

}  // namespace game
