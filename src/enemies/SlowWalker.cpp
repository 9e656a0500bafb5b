/*
 * One implementation for the two slow walkers, which differ in the kill counter given as template
 * argument. Enable resets the walker, each frame moves it and may start its single attack, and the
 * timed steps hand over to the shared enemy and stagger code. A kill comes either through the
 * `Dead` sequence or through the immediate `Death()`, and both stop the walker and roll for gold
 * once.
 */
#include "enemies/SlowWalker.h"

#include "platform/engine/Animator.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sprite.h"
#include "spawning/ObjectPooler.h"

namespace game {

template <int GameManager::*KillCounter>
void SlowWalker<KillCounter>::OnCreate() {
    EnemyLife::TakeParts(*this);
    anim = this->gameObject().template Get<engine::Animator>();
}

template <int GameManager::*KillCounter>
void SlowWalker<KillCounter>::OnFirstEnable() {
    objPool = ObjectPooler::Instance;
}

template <int GameManager::*KillCounter>
void SlowWalker<KillCounter>::OnEnable() {
    // The base speed is read here rather than every frame, so a later change to it does not alter
    // a walk already under way.
    moveSpeed = EnemyLife::WalkingSpeed<SlowWalker>();
    spriteRenderer->tint = EnemyLife::kSilhouette;
    EnemyLife::SetMarkerColour(tutorialMarker1, EnemyLife::kDimMarker);
    EnemyLife::SetMarkerColour(tutorialMarker2, EnemyLife::kDimMarker);
    inRange = false;
    blocked = false;
    dead = false;
    col->SetEnabled(true);
    hasAttacked = false;
    // Uses the table row found by the object's tag, so a walker with the wrong tag would follow
    // another kind's kill count.
    EnemyLife::MarkersAtEnable(*this);
}

template <int GameManager::*KillCounter>
void SlowWalker<KillCounter>::OnFrame() {
    const float x = EnemyLife::Walk(*this);
    // `blocked` keeps a staggered walker from starting an attack, and `hasAttacked` keeps the
    // frames after the first from starting a second one while the wind-up runs.
    if (EnemyLife::InReach(*this, x) && !blocked && !hasAttacked) {
        moveSpeed = 0.0f;
        hasAttacked = true;
        this->StartSequence("AttackPlayer", AttackPlayer());
    }
    EnemyLife::WatchField(*this, x, tutorialMarker1);
}

template <int GameManager::*KillCounter>
engine::Sequence SlowWalker<KillCounter>::AttackPlayer() {
    return EnemyLife::WindUpAndStrike(*this);
}

template <int GameManager::*KillCounter>
engine::Sequence SlowWalker<KillCounter>::Blocked() {
    return Stagger::Blocked(*this, "Flash", &SlowWalker::Flash);
}

template <int GameManager::*KillCounter>
engine::Sequence SlowWalker<KillCounter>::Dead() {
    return EnemyLife::Dead(*this);
}

// Stops the walker and rolls for gold before returning; only the blink goes on afterwards, as a
// sequence under the walker itself.
template <int GameManager::*KillCounter>
void SlowWalker<KillCounter>::Death() {
    moveSpeed = 0.0f;
    RollForGold();
    this->StartSequence("Flash", Flash());
}

template <int GameManager::*KillCounter>
engine::Sequence SlowWalker<KillCounter>::Flash() {
    return Stagger::Blink(*this);
}

template <int GameManager::*KillCounter>
engine::Sequence SlowWalker<KillCounter>::IconColorChange() {
    return Stagger::IconColorChange(*this);
}

template <int GameManager::*KillCounter>
engine::Sequence SlowWalker<KillCounter>::DeleteEnemy() {
    return EnemyLife::DeleteEnemy(this->gameObject());
}

template <int GameManager::*KillCounter>
void SlowWalker<KillCounter>::RollForGold() {
    EnemyLife::RollForGold(this->gameObject(), objPool);
}

// The member bodies are in this source file, so other files can link only against the
// instantiations listed here. A walker with another counter needs its own line.
template class SlowWalker<&GameManager::meat_Killed>;
template class SlowWalker<&GameManager::shark_Killed>;

}  // namespace game
