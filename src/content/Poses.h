#pragma once

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace content {

// The figures' poses in a run, each run every frame by the figure's animation
// controller from the parameters the behaviours drive.

// The pirate: fallen on its back once "IsDead" is up, slumped forward while out of
// breath after a miss ("Missed" or "ParryMiss" later than "Idle").
void CharacterPose(engine::Animator& animator, engine::GameObject& character);
// The weapon: at the hand (the character's child 0); a chop after "IsAttacking", the
// guard after "IsParrying".
void WeaponPose(engine::Animator& animator, engine::GameObject& weapon);

// The skeleton: rearing back after "Attack", the blow, otherwise a rattling walk.
void SkeletonPose(engine::Animator& animator, engine::GameObject& skeleton);
// The ghoul's claws: reaching and swaying while it flies, thrown back once
// "ghoul_Is_Hit" is up.
void GhoulClawsPose(engine::Animator& animator, engine::GameObject& claws);
// The shield skeleton and the two slow walkers: a walk, a lunge after "Attack", and
// rocked back while "IsStaggered" is up.
void ShieldSkeletonPose(engine::Animator& animator, engine::GameObject& enemy);
void SlowWalkerPose(engine::Animator& animator, engine::GameObject& enemy);

}  // namespace content
