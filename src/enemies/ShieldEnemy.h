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

// The shield skeleton: walks in like the skeleton, but an attack against it dazes
// the player until a parry has staggered it (1 s); an attack during the stagger kills
// it, a second parry dazes. It winds up for 0.25 s when it comes within 1 unit of the
// character, and a parry during the wind-up cancels the hit; it attacks once per
// appearance, so after such a stagger it walks on past the player harmlessly. Pooled
// and tagged "ShieldEnemy"; the template's first child is the marker group with two
// marker icons.
class ShieldEnemy final : public engine::Behaviour, public Slayable, public Staggerable {
public:
    static constexpr EnemyKind kind{
        .speedOffset = 0.0f,
        .reach = 1.0f,
        .windUpSeconds = 0.25,
        .staggerSeconds = 1.0,
        .dyingBlink = {engine::WaitClock::Real, 0.1, engine::WaitClock::Scaled, 0.1},
        // Its body stays in the way of the player's actions while it dies.
        .colliderOffWhenDead = false,
    };
    static constexpr StaggerKind stagger{
        .poseBool = "IsStaggered",
        .poseBoolLoweredAtEnd = true,
        .blinkClock = engine::WaitClock::Real,
        .blinkSeconds = 0.1,
    };

    // World units per second to the left; set again at every enable.
    float moveSpeed = 5.0f;
    engine::GameObject* player = nullptr;
    engine::GameObject* playerController = nullptr;
    engine::Sprite* spriteRenderer = nullptr;

private:
    ObjectPooler* objPool = nullptr;
    engine::Animator* anim = nullptr;

public:
    // Staggered: set by the player right before it starts `Blocked`.
    bool blocked = false;

private:
    bool dead = false;
    bool inRange = false;
    bool hasAttacked = false;

public:
    // Lit when the shield skeleton comes within x ≤ 1.
    engine::GameObject* tutorialMarker1 = nullptr;
    // Lit 0.2 s into a stagger, dimmed when the stagger ends.
    engine::GameObject* tutorialMarker2 = nullptr;

private:
    engine::BoxCollider* col = nullptr;

public:
    // Run under the player controller: the stagger, and the kill (a roll for gold,
    // hidden 0.1 s of real time, shown 0.1 s, switched off; the collider stays on).
    engine::Sequence Blocked() override;
    engine::Sequence Dead() override;
    bool& StaggerFlag() override { return blocked; }
    // Still in the ray's way while it dies, and still staggered: without this the
    // player would count a second kill of the same body.
    bool Dying() const override { return dead; }

    // Timed sequences under the shield skeleton.
    engine::Sequence AttackPlayer();
    engine::Sequence StaggerFlash();  // hidden for 0.1 s of real time
    engine::Sequence IconColorChange();
    engine::Sequence DeleteEnemy();

    void RollForGold();

protected:
    // Creation: its own parts and the character and controller; the marker group is
    // left as it is.
    void OnCreate() override;
    // First switch-on: the pool, for the gold drop.
    void OnFirstEnable() override;
    // Every switch-on: not staggered or dead, speed, sprite shown and black, both
    // markers dim, collider on, no attack yet; the marker group by the markers setting
    // and the shield skeleton kill count.
    void OnEnable() override;
    // Every frame: walk, wind up on reaching the character unless staggered, then the
    // shared watch.
    void OnFrame() override;

private:
    friend struct EnemyLife;
    friend struct Stagger;
};

}  // namespace game
