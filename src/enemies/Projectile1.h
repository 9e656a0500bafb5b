#pragma once

#include "enemies/EnemyLife.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Sequence.h"
#include "player/CombatContact.h"

namespace engine {
class BoxCollider;
class GameObject;
class Sprite;
}  // namespace engine

namespace game {

class ObjectPooler;

// The arrow: a missile that flies in fast and never stops. It strikes the character in
// the frame it comes within 0.2 units and flies on to the left edge. Only a parry
// destroys it; an attack against it dazes the player. Pooled under "Arrow1", tagged
// "Projectile1"; no animation controller. The template's first child is the marker
// group, hidden in the template: neither the creation nor the enable step hides it
// on account of the markers setting.
class Projectile1 final : public engine::Behaviour, public Slayable {
public:
    static constexpr EnemyKind kind{
        .speedOffset = 1.0f,
        .reach = 0.2f,
        .windUpSeconds = 0.0,
        .staggerSeconds = 0.0,
        .dyingBlink = {engine::WaitClock::Scaled, 0.05, engine::WaitClock::Scaled, 0.05},
        .colliderOffWhenDead = true,
    };

    // World units per second to the left; set again at every enable.
    float moveSpeed = 6.0f;
    engine::GameObject* player = nullptr;
    engine::GameObject* playerController = nullptr;
    engine::Sprite* spriteRenderer = nullptr;

private:
    ObjectPooler* objPool = nullptr;

public:
    // The marker icon inside the marker group; set by the template.
    engine::GameObject* tutorialMarker = nullptr;

private:
    engine::BoxCollider* col = nullptr;
    // The arrow can still hurt the player: cleared once it has taken the last point.
    bool attacking = true;
    bool hasAttacked = false;
    bool inRange = false;

public:
    // The player's kill, run under the player controller: collider off, stopped, a
    // roll for gold, a short blink, switched off.
    engine::Sequence Dead() override;

    // The strike, at once, from the arrow's own frame; the arrow does not stop.
    void AttackPlayer();
    // Under the arrow: switched off 2 s of real time after the player's death.
    engine::Sequence DeleteEnemy();

    void RollForGold();

protected:
    // Creation: its own parts, the character, the controller, and the marker group
    // shown when markers are on.
    void OnCreate() override;
    // First switch-on: the pool, for the gold drop.
    void OnFirstEnable() override;
    // Every switch-on: able to strike again, collider on, speed, silhouette, marker
    // dim; the marker group hidden once arrows are known. The sprite is not shown
    // again here.
    void OnEnable() override;
    // Every frame: fly, strike on reaching the character, then the shared watch.
    void OnFrame() override;

private:
    friend struct EnemyLife;
};

}  // namespace game
