#include "content/Poses.h"

#include <cmath>
#include <cstdint>

#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/World.h"

namespace content {

using engine::GameObject;

namespace {
double Clock(const engine::Animator& animator) { return animator.world().time().time; }

// Every enemy of a kind walks to the one game clock, so each frame asks the same sine
// a dozen times: the last argument's value is kept and handed out again (to the bit:
// the walk is exactly what it would be worked out afresh).
class RepeatedSine final {
public:
    double operator()(double argument) {
        const std::uint64_t bits = engine::BitsOf(argument);
        if (!known_ || bits != argumentBits_) {
            value_ = std::sin(argument);
            argumentBits_ = bits;
            known_ = true;
        }
        return value_;
    }

private:
    bool known_ = false;
    std::uint64_t argumentBits_ = 0;
    double value_ = 0.0;
};

// A parameter a pose reads every frame, found by name on the controller's first frame
// and by its place from then on.
class PoseParameter final {
public:
    explicit PoseParameter(const char* name) : name_(name) {}

    engine::Animator::ParameterId In(engine::Animator& animator) {
        if (owner_ != &animator) {
            id_ = animator.Find(name_);
            owner_ = &animator;
        }
        return id_;
    }

private:
    const char* name_;
    const engine::Animator* owner_ = nullptr;
    engine::Animator::ParameterId id_;
};

// The walkers' shared poses: lunge after "Attack" for `windUp` s, rocked back while
// staggered, otherwise a walk of `sway` degrees.
class WalkerPose final {
public:
    WalkerPose(double windUp, float sway, double pace) : windUp_(windUp), sway_(sway), pace_(pace) {}

    void operator()(engine::Animator& animator, engine::GameObject& enemy) {
        if (animator.GetBool(staggered_.In(animator))) {
            enemy.localRotation = -14.0f;  // reeling from the parry or the blow
            return;
        }
        const double sinceAttack = animator.SecondsSinceTrigger(attack_.In(animator));
        const double sinceWalk = animator.SecondsSinceTrigger(walk_.In(animator));
        if (sinceAttack < sinceWalk && sinceAttack < windUp_) {
            enemy.localRotation = -10.0f * static_cast<float>(sinceAttack / windUp_);
        } else if (sinceAttack < sinceWalk && sinceAttack < windUp_ + 0.15) {
            enemy.localRotation = 16.0f;
        } else {
            // One kept sine for every walker, whatever its pace: walkers of one pace
            // come in runs, and a miss costs no more than before.
            static thread_local RepeatedSine walk;
            enemy.localRotation = sway_ * static_cast<float>(walk(Clock(animator) * pace_));
        }
    }

private:
    double windUp_;
    float sway_;
    double pace_;
    PoseParameter staggered_{"IsStaggered"};
    PoseParameter attack_{"Attack"};
    PoseParameter walk_{"Walk"};
};

class SkeletonWalk final {
public:
    void operator()(engine::Animator& animator, GameObject& skeleton) {
        const double sinceAttack = animator.SecondsSinceTrigger(attack_.In(animator));
        if (sinceAttack < 0.2) {
            skeleton.localRotation = -10.0f * static_cast<float>(sinceAttack / 0.2);  // rearing back
        } else if (sinceAttack < 0.35) {
            skeleton.localRotation = 14.0f;  // the blow
        } else {
            static thread_local RepeatedSine rattle;
            skeleton.localRotation = 3.0f * static_cast<float>(rattle(Clock(animator) * 14.0));  // a rattling walk
        }
    }

private:
    PoseParameter attack_{"Attack"};
};

class ClawSway final {
public:
    void operator()(engine::Animator& animator, GameObject& claws) {
        if (animator.GetBool(hit_.In(animator))) {
            claws.localRotation = -25.0f;
            claws.localPosition = {0.12f, 0.0f};
            return;
        }
        static thread_local RepeatedSine claw;
        const float sway = static_cast<float>(claw(Clock(animator) * 9.0));
        claws.localRotation = 6.0f * sway;
        claws.localPosition = {0.0f, 0.03f * sway};
    }

private:
    PoseParameter hit_{"ghoul_Is_Hit"};
};

class PiratePose final {
public:
    void operator()(engine::Animator& animator, GameObject& character) {
        if (animator.GetBool(dead_.In(animator))) {
            // Fallen forward, across the pier: falling back, it would lie off the
            // field's left edge.
            character.localRotation = -75.0f;
            return;
        }
        // Asked first: a player who has never missed is never slumped, whatever the clocks say.
        const bool everMissed =
            animator.TriggerCount(missed_.In(animator)) + animator.TriggerCount(parryMissed_.In(animator)) > 0;
        const double sinceIdle = animator.SecondsSinceTrigger(idle_.In(animator));
        const bool missed = everMissed && (animator.SecondsSinceTrigger(missed_.In(animator)) < sinceIdle ||
                                           animator.SecondsSinceTrigger(parryMissed_.In(animator)) < sinceIdle);
        character.localRotation = missed ? -8.0f : 0.0f;  // slumped forward while out of breath
    }

private:
    PoseParameter dead_{"IsDead"};
    PoseParameter missed_{"Missed"};
    PoseParameter parryMissed_{"ParryMiss"};
    PoseParameter idle_{"Idle"};
};

// The weapon hangs at the hand (the character's child 0) and swings with the actions.
class WeaponSwing final {
public:
    void operator()(engine::Animator& animator, GameObject& weapon) {
        constexpr float kRest = -15.0f;
        GameObject* character = weapon.parent();
        if (character != nullptr && character->ChildCount() > 0) {
            weapon.localPosition = character->Child(0).localPosition;
        }
        const double sinceAttack = animator.SecondsSinceTrigger(attacking_.In(animator));
        const double sinceParry = animator.SecondsSinceTrigger(parrying_.In(animator));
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

private:
    PoseParameter attacking_{"IsAttacking"};
    PoseParameter parrying_{"IsParrying"};
};

}  // namespace

// --- the pirate ----------------------------------------------------------------------

engine::Animator::Pose CharacterPose() { return PiratePose{}; }

engine::Animator::Pose WeaponPose() { return WeaponSwing{}; }

// --- the enemies ---------------------------------------------------------------------

engine::Animator::Pose SkeletonPose() { return SkeletonWalk{}; }

engine::Animator::Pose GhoulClawsPose() { return ClawSway{}; }

engine::Animator::Pose ShieldSkeletonPose() { return WalkerPose(0.25, 3.0f, 12.0); }

engine::Animator::Pose SlowWalkerPose() { return WalkerPose(0.5, 5.0f, 7.0); }

}  // namespace content
