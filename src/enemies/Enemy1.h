#pragma once

#include "enemies/EnemyLife.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Sequence.h"
#include "player/CombatContact.h"

namespace engine {
class Animator;
class BoxCollider;
class GameObject;
class Sprite;
}  // namespace engine

namespace game {

class ObjectPooler;

// The skeleton, the plainest enemy: it walks in from the right, stops 1.5 units from
// the character, winds up for 0.2 s and hits once. One attack of the player kills it
// (`Death()`); a parry against it dazes the player. Pooled under "Enemy", tagged
// "Enemy"; the template's first child is the marker group with the marker icon.
class Enemy1 final : public engine::Behaviour, public Slayable {
public:
    static constexpr EnemyKind kind{
        .speedOffset = 0.0f,
        .reach = 1.5f,
        .windUpSeconds = 0.2,
        .staggerSeconds = 0.0,
        .dyingBlink = {engine::WaitClock::Scaled, 0.05, engine::WaitClock::Scaled, 0.05},
        .colliderOffWhenDead = true,
    };

    // World units per second to the left; set again at every enable.
    float moveSpeed = 5.0f;
    engine::GameObject* player = nullptr;
    engine::GameObject* playerController = nullptr;

private:
    ObjectPooler* objPool = nullptr;

public:
    engine::Sprite* spriteRenderer = nullptr;

private:
    engine::Animator* anim = nullptr;

public:
    // The marker icon inside the marker group; set by the template.
    engine::GameObject* tutorialMarker = nullptr;

private:
    engine::BoxCollider* col = nullptr;
    bool hasAttacked = false;
    bool inRange = false;

public:
    // The player's kill: stopped, a roll for gold, then `Flash`. The collider stays on
    // until the skeleton switches itself off at the end of the blink.
    void Death();
    // A kill with the collider off at once; the player kills skeletons by `Death()`.
    engine::Sequence Dead() override;

    // Timed sequences under the skeleton.
    engine::Sequence AttackPlayer();
    engine::Sequence Flash();
    engine::Sequence DeleteEnemy();

    void RollForGold();

protected:
    // Creation: its own parts, the character, the controller, and the marker group
    // shown when markers are on.
    void OnCreate() override;
    // First switch-on: the pool, for the gold drop.
    void OnFirstEnable() override;
    // Every switch-on starts a new appearance: silhouette, speed, sprite, markers dim,
    // collider on, no attack yet; the marker group hidden once skeletons are known.
    void OnEnable() override;
    // Every frame: walk, attack on reaching the character, then the shared watch.
    void OnFrame() override;

private:
    friend struct EnemyLife;
};

}  // namespace game
