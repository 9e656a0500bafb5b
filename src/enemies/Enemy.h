#pragma once

#include "combat/CombatContact.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sequence.h"

namespace engine {
class Animator;
class BoxCollider;
class GameObject;
class Sprite;
}  // namespace engine

namespace game {

class ObjectPooler;
struct EnemyKindRow;

// One blink: the sprite hidden, then shown, each half waiting on its own clock.
struct Blink {
    engine::WaitClock hiddenClock;
    double hiddenSeconds;
    engine::WaitClock shownClock;
    double shownSeconds;
};

// What sets one enemy kind apart in the life cycle that all of them share. What the
// kind is to the rest of the game (tag, pool, outcomes, counters, markers, spawning)
// is its row of the table of kinds (`EnemyKinds`).
struct EnemyKind {
    // Walking speed is `baseMovementSpeed` plus this: at enable, after a non-fatal
    // hit and at the end of a stagger.
    float speedOffset;
    // The attack starts when (own x − player x) is below this.
    float reach;
    // Game time from the attack's start to the hit landing (the walkers' attack).
    double windUpSeconds;
    // The dying blink, after which the enemy switches itself off.
    Blink dyingBlink;
    bool colliderOffWhenDead;  // `Dead` switches the collider off
    bool spriteShownAtEnable;  // a copy switched off mid-blink comes back visible
};

// An enemy: walks in from the right, fades in out of a black silhouette, lights its
// tutorial markers as it comes close, attacks the player once on reaching the
// character, and switches itself off when killed, past the left edge, or 2 s of real
// time after the player's death. Every kind is one of these, built from the kind's
// `EnemyKind` values, with its own few differences in its own class.
class Enemy : public engine::Behaviour, public Slayable {
public:
    static constexpr engine::Color kSilhouette{0.0f, 0.0f, 0.0f, 1.0f};
    static constexpr engine::Color kDimMarker{0.125f, 0.125f, 0.125f, 1.0f};
    static constexpr engine::Color kLitMarker{207.0f / 255.0f, 1.0f, 112.0f / 255.0f, 1.0f};

    // Fixed places of the field, in world x.
    static constexpr float kLeftEdge = -4.0f;     // switched off at or beyond it
    static constexpr float kFadeStart = 3.0f;     // black here...
    static constexpr float kFadeEnd = 0.0f;       // ...full colour here
    static constexpr float kMarkerLights = 1.0f;  // the first marker icon lights here

    // Until it is next switched on: in full colour, without the silhouette and the
    // fade-in (the enemy a training lesson is about).
    void ShowInFullColour();

    // World units per second to the left; set again at every enable.
    float moveSpeed;
    // The character (tagged "Player"), found at creation; only its x is read.
    engine::GameObject* player = nullptr;
    // The object named "PlayerController"; its controller's `health` is what the
    // enemy's hit lowers.
    engine::GameObject* playerController = nullptr;
    // The pool, for the gold drop; taken at the first switch-on.
    ObjectPooler* objPool = nullptr;
    // Its own sprite (tinted by the fade-in, hidden and shown by the blinks), its
    // animation controller (none for the arrow) and its collider (what the player's
    // ray hits).
    engine::Sprite* spriteRenderer = nullptr;
    engine::Animator* anim = nullptr;
    engine::BoxCollider* col = nullptr;
    // The marker icons inside the marker group (the template's first child), set by
    // the template: the first lights as the enemy comes close, the second (kinds that
    // take two actions) while it is staggered.
    engine::GameObject* tutorialMarker1 = nullptr;
    engine::GameObject* tutorialMarker2 = nullptr;
    // Per appearance: the attack has started; the first marker icon has been lit.
    bool hasAttacked = false;
    bool inRange = false;
    // Staggered: set by the player right before it starts the kind's `Blocked`.
    bool blocked = false;
    // Killed in this appearance and dying.
    bool dead = false;

    // The player's kill, run under the player controller: the collider off (kinds
    // whose body does not stay in the way), stopped, a roll for gold, the dying
    // blink, switched off.
    engine::Sequence Dead() override;
    // Still in the ray's way while it dies: without this the player would count a
    // second kill of the same body.
    bool Dying() const override { return dead; }

    // Under the enemy: switched off 2 s of real time after the player's death.
    engine::Sequence DeleteEnemy();
    // The gold drop, at the moment of a kill: with the game manager's `goldChance` in
    // 100, the "Coin" sound, a rising coin where the enemy stands, and 2 gold, stored
    // at once. Without a pool the gold is still counted, and the log says once that no
    // coin can rise.
    void RollForGold();

    // Sets a marker icon's sprite colour (nothing for a missing icon).
    static void SetMarkerColour(engine::GameObject* icon, engine::Color colour);

protected:
    explicit Enemy(const EnemyKind& kind);

    // Creation: its own collider, sprite and animation controller, the character and
    // the controller; the marker group by the kind's marker rules.
    void OnCreate() override;
    // First switch-on: the pool, for the gold drop.
    void OnFirstEnable() override;
    // Every switch-on starts a new appearance: speed, silhouette, markers dim,
    // collider on, not staggered or dead, no attack yet; the sprite shown for the
    // kinds that do; the marker group by the markers setting and the kind's kills.
    void OnEnable() override;
    // Every frame: walk, attack on reaching the character, off past the left edge
    // (the rest still runs), fade in, light the first marker, and start the removal
    // once the player is dead.
    void OnFrame() override;

    // On coming within reach, not having attacked yet. The walkers stop and wind up
    // (`AttackPlayer`), unless staggered.
    virtual void Reached();
    // The fade-in's tint (and the silhouette at enable).
    virtual void Tint(engine::Color tint);

    // The walkers' attack, under the enemy: the "Attack" pose, the wind-up, then the
    // hit, unless it was staggered meanwhile; a wounded player sees it walk on past.
    engine::Sequence WindUpAndStrike();

    enum class Strike { None, Wounded, Fatal };
    // The hit landing: from 1 health to 0 it is fatal (the "Death" sound, the enemy's
    // removal countdown, game time stopped, the menu music); from 2 to 1 the player
    // is wounded. Any other health is left alone.
    Strike StrikePlayer();

    // The dying blink, then switched off (the skeleton's `Flash`, and the end of `Dead`).
    engine::Sequence BlinkAndLeave();
    // The sprite hidden for `seconds` on `clock`, then shown again.
    engine::Sequence HideFor(engine::WaitClock clock, double seconds);

    // The kind's walking speed at the current base speed.
    float WalkingSpeed() const;

    // Pose changes on the animation controller. A template without one is played
    // without poses; the log says so once per template.
    void SetPoseTrigger(std::string_view trigger);
    void SetPoseBool(std::string_view name, bool value);

private:
    bool fullColour_ = false;
    engine::GameObject& MarkerGroup() const;
    bool HasAnimator();

    const EnemyKind& kind_;
    const EnemyKindRow* row_ = nullptr;
};

}  // namespace game
