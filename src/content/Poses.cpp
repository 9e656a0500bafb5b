#include "content/Poses.h"

#include <cmath>

#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace content {

using engine::GameObject;

namespace {
// The latest of two triggers, by how long ago each fired.
bool FiredLater(const engine::Animator& animator, const char* trigger, const char* other) {
    return animator.SecondsSinceTrigger(trigger) < animator.SecondsSinceTrigger(other);
}

double Clock(const engine::Animator& animator) { return animator.world().time().time; }

// The walkers' shared poses: lunge after "Attack" for `windUp` s, rocked back while
// staggered, otherwise a walk of `sway` degrees.
void WalkerPose(engine::Animator& animator, engine::GameObject& enemy, double windUp, float sway, double pace) {
    if (animator.GetBool("IsStaggered")) {
        enemy.localRotation = -14.0f;  // reeling from the parry or the blow
        return;
    }
    const double sinceAttack = animator.SecondsSinceTrigger("Attack");
    const double sinceWalk = animator.SecondsSinceTrigger("Walk");
    if (sinceAttack < sinceWalk && sinceAttack < windUp) {
        enemy.localRotation = -10.0f * static_cast<float>(sinceAttack / windUp);
    } else if (sinceAttack < sinceWalk && sinceAttack < windUp + 0.15) {
        enemy.localRotation = 16.0f;
    } else {
        enemy.localRotation = sway * static_cast<float>(std::sin(Clock(animator) * pace));
    }
}

}  // namespace

// --- the pirate ----------------------------------------------------------------------

void CharacterPose(engine::Animator& animator, GameObject& character) {
    if (animator.GetBool("IsDead")) {
        // Fallen forward, across the pier: falling back, it would lie off the
        // field's left edge.
        character.localRotation = -75.0f;
        return;
    }
    // Asked first: a player who has never missed is never slumped, whatever the clocks say.
    const bool everMissed = animator.TriggerCount("Missed") + animator.TriggerCount("ParryMiss") > 0;
    const bool missed =
        everMissed && (FiredLater(animator, "Missed", "Idle") || FiredLater(animator, "ParryMiss", "Idle"));
    character.localRotation = missed ? -8.0f : 0.0f;  // slumped forward while out of breath
}

// The weapon hangs at the hand (the character's child 0) and swings with the actions.
void WeaponPose(engine::Animator& animator, GameObject& weapon) {
    constexpr float kRest = -15.0f;
    GameObject* character = weapon.parent();
    if (character != nullptr && character->ChildCount() > 0) weapon.localPosition = character->Child(0).localPosition;
    const double sinceAttack = animator.SecondsSinceTrigger("IsAttacking");
    const double sinceParry = animator.SecondsSinceTrigger("IsParrying");
    float angle = kRest;
    if (sinceAttack < sinceParry && sinceAttack < 0.25) {
        // A chop: up and back, down and forward, then back to rest.
        angle = sinceAttack < 0.08 ? 40.0f - static_cast<float>(sinceAttack / 0.08) * 140.0f
                                   : -100.0f + static_cast<float>((sinceAttack - 0.08) / 0.17) * (100.0f + kRest);
    } else if (sinceParry < 0.3) {
        angle = 35.0f;  // the guard: blade up across the body
    }
    weapon.localRotation = angle;
}

// --- the enemies ---------------------------------------------------------------------

void SkeletonPose(engine::Animator& animator, GameObject& skeleton) {
    const double sinceAttack = animator.SecondsSinceTrigger("Attack");
    if (sinceAttack < 0.2) {
        skeleton.localRotation = -10.0f * static_cast<float>(sinceAttack / 0.2);  // rearing back
    } else if (sinceAttack < 0.35) {
        skeleton.localRotation = 14.0f;  // the blow
    } else {
        skeleton.localRotation = 3.0f * static_cast<float>(std::sin(Clock(animator) * 14.0));  // a rattling walk
    }
}

void GhoulClawsPose(engine::Animator& animator, engine::GameObject& claws) {
    if (animator.GetBool("ghoul_Is_Hit")) {
        claws.localRotation = -25.0f;
        claws.localPosition = {0.12f, 0.0f};
        return;
    }
    const float sway = static_cast<float>(std::sin(Clock(animator) * 9.0));
    claws.localRotation = 6.0f * sway;
    claws.localPosition = {0.0f, 0.03f * sway};
}

void ShieldSkeletonPose(engine::Animator& animator, engine::GameObject& enemy) {
    WalkerPose(animator, enemy, 0.25, 3.0f, 12.0);
}

void SlowWalkerPose(engine::Animator& animator, engine::GameObject& enemy) {
    WalkerPose(animator, enemy, 0.5, 5.0f, 7.0);
}

}  // namespace content
