#pragma once

#include "platform/engine/Animator.h"

namespace content {

// The figures' poses in a run, each run every frame by the figure's animation
// controller from the parameters the behaviours drive. Most are made one per
// controller: each finds the parameters it reads every frame once, on its first frame.

// The pirate: fallen forward across the pier once "IsDead" is up, slumped forward
// while out of breath after a miss ("Missed" or "ParryMiss" later than "Idle").
engine::Animator::Pose CharacterPose();
// The weapon: at the hand (the character's child 0); a chop after "IsAttacking", the
// guard after "IsParrying".
engine::Animator::Pose WeaponPose();

// The skeleton: rearing back after "Attack", the blow, otherwise a rattling walk.
engine::Animator::Pose SkeletonPose();
// The ghoul's claws: reaching and swaying while it flies, thrown back once
// "ghoul_Is_Hit" is up.
engine::Animator::Pose GhoulClawsPose();
// The shield skeleton and the two slow walkers: a walk, a lunge after "Attack", and
// rocked back while "IsStaggered" is up.
engine::Animator::Pose ShieldSkeletonPose();
engine::Animator::Pose SlowWalkerPose();

}  // namespace content
