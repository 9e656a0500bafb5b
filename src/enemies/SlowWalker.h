#pragma once

#include "enemies/EnemyLife.h"
#include "enemies/Stagger.h"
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

// The behaviour of the two slow walkers, the squid (`FleshDemon`) and the shark
// (`Shark`), which act alike step for step and number for number. They walk in half
// a unit per second slower than the skeleton, wind up for 0.5 s on coming within 1
// unit of the character, and take the stagger of the shield skeleton with a shorter
// length (0.75 s); they lose their collider when killed. Which actions stagger and
// kill them is the player's table; what else tells them apart is their template and
// the kill count that retires their markers, `KillCounter`.
template <int GameManager::*KillCounter>
class SlowWalker : public engine::Behaviour, public Slayable, public Staggerable {
public:
    static constexpr EnemyKind kind{
        .speedOffset = -0.5f,
        .reach = 1.0f,
        .windUpSeconds = 0.5,
        .staggerSeconds = 0.75,
        .dyingBlink = {engine::WaitClock::Real, 0.1, engine::WaitClock::Scaled, 0.1},
        .colliderOffWhenDead = true,
    };
    static constexpr StaggerKind stagger{
        .poseBool = "IsStaggered",
        .poseBoolLoweredAtEnd = true,
        .blinkClock = engine::WaitClock::Real,
        .blinkSeconds = 0.1,
    };

    // World units per second to the left; set again at every enable.
    float moveSpeed = 4.5f;
    engine::GameObject* player = nullptr;
    engine::GameObject* playerController = nullptr;
    engine::Sprite* spriteRenderer = nullptr;

private:
    ObjectPooler* objPool = nullptr;
    engine::Animator* anim = nullptr;
    engine::BoxCollider* col = nullptr;

public:
    // Lit when the enemy comes within x ≤ 1.
    engine::GameObject* tutorialMarker1 = nullptr;
    // Lit 0.2 s into a stagger, dimmed when the stagger ends.
    engine::GameObject* tutorialMarker2 = nullptr;
    // Staggered: set by the player right before it starts `Blocked`.
    bool blocked = false;

private:
    bool dead = false;
    bool inRange = false;
    bool hasAttacked = false;

public:
    // Run under the player controller: the stagger, and the kill (collider off, a roll
    // for gold, hidden 0.1 s of real time, shown 0.1 s, switched off).
    engine::Sequence Blocked() override;
    engine::Sequence Dead() override;
    bool& StaggerFlag() override { return blocked; }
    bool Dying() const override { return dead; }

    // Stopped, a roll for gold and a blink, but neither the collider off nor the enemy
    // switched off. Nothing in the game calls it; the player kills by `Dead`.
    void Death();

    // Timed sequences under the enemy.
    engine::Sequence AttackPlayer();
    engine::Sequence Flash();  // hidden for 0.1 s of real time
    engine::Sequence IconColorChange();
    engine::Sequence DeleteEnemy();

    void RollForGold();

protected:
    SlowWalker() = default;

    // Creation: its own parts and the character and controller; the marker group is
    // left as it is.
    void OnCreate() override;
    // First switch-on: the pool, for the gold drop.
    void OnFirstEnable() override;
    // Every switch-on: speed, silhouette, both markers dim, not staggered or dead,
    // collider on, no attack yet; the marker group by the markers setting and the
    // kind's kill count. The sprite is not shown again: a copy switched off during a
    // blink comes back invisible.
    void OnEnable() override;
    // Every frame: walk, wind up on reaching the character unless staggered, then the
    // shared watch.
    void OnFrame() override;

private:
    friend struct EnemyLife;
    friend struct Stagger;
};

extern template class SlowWalker<&GameManager::meat_Killed>;
extern template class SlowWalker<&GameManager::shark_Killed>;

}  // namespace game
