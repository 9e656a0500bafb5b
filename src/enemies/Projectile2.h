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

// The ghoul: flies in like the arrow, fast and never stopping, and strikes the
// character in the frame it comes within 0.2 units. An attack staggers it for 1 s; a
// parry while it is staggered kills it; a parry on a ghoul that is not staggered
// dazes the player, and a second attack on a staggered one exhausts the player.
// Pooled under "Arrow2", tagged "Projectile2". The template's first child is the
// marker group with two marker icons; its second child carries the second sprite
// and the animation controller.
class Projectile2 final : public engine::Behaviour, public Slayable, public Staggerable {
public:
    static constexpr EnemyKind kind{
        .speedOffset = 1.0f,
        .reach = 0.2f,
        .windUpSeconds = 0.0,
        .staggerSeconds = 1.0,
        .dyingBlink = {engine::WaitClock::Real, 0.1, engine::WaitClock::Scaled, 0.1},
        .colliderOffWhenDead = true,
    };
    // The ghoul's pose stays "hit" once it has been staggered; its blink is on game time.
    static constexpr StaggerKind stagger{
        .poseBool = "ghoul_Is_Hit",
        .poseBoolLoweredAtEnd = false,
        .blinkClock = engine::WaitClock::Scaled,
        .blinkSeconds = 0.1,
    };

    // World units per second to the left; set again at every enable.
    float moveSpeed = 6.0f;
    engine::GameObject* player = nullptr;
    engine::GameObject* playerController = nullptr;
    // The main sprite: tinted, and hidden and shown by the blinks.
    engine::Sprite* spriteRenderer = nullptr;

private:
    ObjectPooler* objPool = nullptr;

public:
    // The animation controller of the second child, beside the second sprite.
    engine::Animator* anim = nullptr;
    // Staggered: set by the player right before it starts `Blocked`.
    bool blocked = false;

private:
    bool dead = false;
    // The ghoul can still hurt the player: cleared once it has taken the last point.
    bool attacking = true;
    bool hasAttacked = false;

public:
    // Lit when the ghoul comes within x ≤ 1.
    engine::GameObject* tutorialMarker1 = nullptr;
    // Lit 0.2 s into a stagger, dimmed when the stagger ends.
    engine::GameObject* tutorialMarker2 = nullptr;

private:
    bool inRange = false;
    engine::BoxCollider* col = nullptr;

public:
    // Run under the player controller: the stagger, and the kill (collider off, a roll
    // for gold, hidden 0.1 s of real time, shown 0.1 s, switched off).
    engine::Sequence Blocked() override;
    engine::Sequence Dead() override;
    bool& StaggerFlag() override { return blocked; }
    bool Dying() const override { return dead; }

    // The strike, at once, from the ghoul's own frame; the ghoul keeps its speed.
    void AttackPlayer();
    // Under the ghoul: the stagger's blink of the main sprite (game time), the second
    // marker icon lighting, and the removal once the player is dead.
    engine::Sequence Flash();
    engine::Sequence IconColorChange();
    engine::Sequence DeleteEnemy();

    void RollForGold();

protected:
    // Creation: its own parts, the second child's animation controller, and the
    // marker group shown when markers are on.
    void OnCreate() override;
    // First switch-on: the pool, for the gold drop.
    void OnFirstEnable() override;
    // Every switch-on: collider on, able to strike, not staggered or dead, speed,
    // sprite shown, both sprites black, both markers dim; the marker group by the
    // markers setting and the ghoul kill count.
    void OnEnable() override;
    // Every frame: fly, strike on reaching the character (a staggered ghoul stands
    // still and so never closes in), then the shared watch with both sprites fading.
    void OnFrame() override;

private:
    friend struct EnemyLife;
    friend struct Stagger;

    engine::Sprite* SecondSprite() const;
};

}  // namespace game
