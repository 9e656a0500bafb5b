#pragma once

#include "platform/engine/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"
#include "player/PlayerController.h"
#include "presentation/AudioManager.h"
#include "state/GameManager.h"

namespace game {

class ObjectPooler;

// One dying blink: the sprite hidden, then shown, then the enemy switched off. Each
// half waits on its own clock.
struct DyingBlink {
    engine::WaitClock hiddenClock;
    double hiddenSeconds;
    engine::WaitClock shownClock;
    double shownSeconds;
};

// What sets one enemy kind apart in the life cycle that all six share.
struct EnemyKind {
    // Walking speed is `baseMovementSpeed` plus this: at enable, after a non-fatal
    // hit and at the end of a stagger.
    float speedOffset;
    // The attack starts when (own x − player x) is below this.
    float reach;
    // Game time from the attack's start to the hit landing; 0 for an instant strike.
    double windUpSeconds;
    // Game time a stagger lasts; 0 for the kinds that cannot be staggered.
    double staggerSeconds;
    DyingBlink dyingBlink;
    bool colliderOffWhenDead;  // `Dead` switches the collider off

    constexpr bool Staggers() const { return staggerSeconds > 0.0; }
};

// The life cycle that every enemy kind shares, written once: walking in, fading in out
// of a silhouette, the tutorial markers, the hit on the player, the dying blink, the
// gold drop and the removal once the player is dead. Each kind keeps its own fields,
// with its own names and in its own order, declares its `EnemyKind` as `kind`, calls
// these pieces from its own steps, and befriends `EnemyLife` so the pieces can reach
// its private fields. The fields used by name: `moveSpeed`, `player`,
// `playerController`, `spriteRenderer`, `col`, `hasAttacked`, `inRange`, and `anim`,
// `blocked`, `dead` for the kinds that have them.
struct EnemyLife {
    static constexpr engine::Color kSilhouette{0.0f, 0.0f, 0.0f, 1.0f};
    static constexpr engine::Color kDimMarker{0.125f, 0.125f, 0.125f, 1.0f};
    static constexpr engine::Color kLitMarker{207.0f / 255.0f, 1.0f, 112.0f / 255.0f, 1.0f};

    // Fixed places of the field, in world x.
    static constexpr float kLeftEdge = -4.0f;     // switched off at or beyond it
    static constexpr float kFadeStart = 3.0f;     // black here...
    static constexpr float kFadeEnd = 0.0f;       // ...full colour here
    static constexpr float kMarkerLights = 1.0f;  // the first marker icon lights here

    enum class Strike { None, Wounded, Fatal };

    // --- creation and enable ---------------------------------------------------------

    // Creation: the enemy's own collider and sprite, the character and the controller.
    template <class Enemy>
    static void TakeParts(Enemy& enemy) {
        engine::GameObject& self = enemy.gameObject();
        enemy.col = self.template Get<engine::BoxCollider>();
        enemy.player = enemy.world().FindWithTag("Player");
        enemy.playerController = enemy.world().Find("PlayerController");
        enemy.spriteRenderer = self.template Get<engine::Sprite>();
    }

    // The marker group at creation.
    static void MarkersAtCreation(engine::Behaviour& enemy);
    // The marker group at enable, by the kind's rules and its kill count.
    static void MarkersAtEnable(engine::Behaviour& enemy);

    static engine::GameObject& MarkerGroup(engine::Behaviour& enemy) { return enemy.gameObject().Child(0); }
    static void SetMarkerColour(engine::GameObject* icon, engine::Color colour);

    // The kind's walking speed at the current base speed.
    template <class Enemy>
    static float WalkingSpeed() {
        return GameManager::Instance->baseMovementSpeed + Enemy::kind.speedOffset;
    }

    // --- every frame -------------------------------------------------------------------

    // Moves the enemy left by its speed over this frame's game time; returns its x.
    template <class Enemy>
    static float Walk(Enemy& enemy) {
        engine::GameObject& self = enemy.gameObject();
        self.Translate({-enemy.moveSpeed * enemy.world().DeltaTime(), 0.0f});
        return WorldX(self);
    }

    // Whether the enemy at `x` has come within its reach of the character.
    template <class Enemy>
    static bool InReach(const Enemy& enemy, float x) {
        return x - WorldX(*enemy.player) < Enemy::kind.reach;
    }

    // The rest of every kind's frame, after its own move and reach test: off past the
    // left edge (the rest still runs), the fade-in, the first marker icon, and the
    // removal countdown once the player is dead. `secondSprite` fades in with the
    // enemy's own sprite, for kinds drawn in two parts.
    template <class Enemy>
    static void WatchField(Enemy& enemy, float x, engine::GameObject* firstMarker,
                           engine::Sprite* secondSprite = nullptr) {
        if (x <= kLeftEdge) enemy.gameObject().SetActive(false);
        if (x >= kFadeEnd && x <= kFadeStart) {
            const float brightness = (kFadeStart - x) / kFadeStart;
            const engine::Color tint{brightness, brightness, brightness, 1.0f};
            enemy.spriteRenderer->tint = tint;
            if (secondSprite != nullptr) secondSprite->tint = tint;
        }
        if (x <= kMarkerLights && !enemy.inRange) {
            SetMarkerColour(firstMarker, kLitMarker);
            enemy.inRange = true;
        }
        if (!GameManager::Instance->playerAlive && !enemy.IsSequenceRunning("DeleteEnemy")) {
            enemy.StartSequence("DeleteEnemy", enemy.DeleteEnemy());
        }
    }

    // --- the hit on the player ---------------------------------------------------------

    // The hit landing: from 1 health to 0 it is fatal (the "Death" sound, the enemy's
    // removal countdown, game time stopped, the menu music); from 2 to 1 the player is
    // wounded. Any other health is left alone.
    template <class Enemy>
    static Strike StrikePlayer(Enemy& enemy) {
        PlayerController& controller = *enemy.playerController->template Get<PlayerController>();
        Strike strike = Strike::None;
        if (controller.health == 1) {
            controller.health = 0;
            AudioManager::instance->Play("Death");
            enemy.StartSequence("DeleteEnemy", enemy.DeleteEnemy());
            enemy.world().SetTimeScale(0.0);
            AudioManager::instance->Play("MenuMusic");
            strike = Strike::Fatal;
        }
        if (controller.health == 2) {
            controller.health = 1;
            strike = Strike::Wounded;
        }
        return strike;
    }

    // The walkers' attack, under the enemy: the "Attack" pose, the wind-up, then the
    // hit; a wounded player sees the enemy walk on past. A kind that can be staggered
    // loses the hit when it was staggered during the wind-up.
    template <class Enemy>
    static engine::Sequence WindUpAndStrike(Enemy& enemy) {
        enemy.anim->SetTrigger("Attack");
        co_await engine::WaitSeconds(Enemy::kind.windUpSeconds);
        if constexpr (Enemy::kind.Staggers()) {
            if (enemy.blocked) co_return;
        }
        if (StrikePlayer(enemy) == Strike::Wounded) {
            enemy.anim->SetTrigger("Walk");
            enemy.moveSpeed = WalkingSpeed<Enemy>();
        }
    }

    // --- dying -------------------------------------------------------------------------

    // The kill operation the player starts under its own object: stopped, one roll for
    // gold, the dying blink, switched off.
    template <class Enemy>
    static engine::Sequence Dead(Enemy& enemy) {
        if constexpr (Enemy::kind.colliderOffWhenDead) enemy.col->SetEnabled(false);
        if constexpr (Enemy::kind.Staggers()) enemy.dead = true;
        enemy.moveSpeed = 0.0f;
        enemy.RollForGold();
        enemy.spriteRenderer->SetVisible(false);
        co_await Wait(Enemy::kind.dyingBlink.hiddenClock, Enemy::kind.dyingBlink.hiddenSeconds);
        enemy.spriteRenderer->SetVisible(true);
        co_await Wait(Enemy::kind.dyingBlink.shownClock, Enemy::kind.dyingBlink.shownSeconds);
        enemy.gameObject().SetActive(false);
    }

    // The dying blink alone, under the enemy (the skeleton's `Flash` after `Death()`).
    template <class Enemy>
    static engine::Sequence BlinkAndLeave(Enemy& enemy) {
        enemy.spriteRenderer->SetVisible(false);
        co_await Wait(Enemy::kind.dyingBlink.hiddenClock, Enemy::kind.dyingBlink.hiddenSeconds);
        enemy.spriteRenderer->SetVisible(true);
        co_await Wait(Enemy::kind.dyingBlink.shownClock, Enemy::kind.dyingBlink.shownSeconds);
        enemy.gameObject().SetActive(false);
    }

    // The removal countdown once the player is dead: real time, so it runs while game
    // time is stopped.
    static engine::Sequence DeleteEnemy(engine::GameObject& enemy);

    // The gold drop, at the moment of a kill: with the game manager's `goldChance` in
    // 100, the "Coin" sound, a rising coin where the enemy stands, and 2 gold, stored at
    // once. Without a pool the gold is still counted.
    static void RollForGold(engine::GameObject& enemy, ObjectPooler* pool);

    // --- helpers -----------------------------------------------------------------------

    static engine::detail::WaitAwaiter Wait(engine::WaitClock clock, double seconds) {
        return clock == engine::WaitClock::Real ? engine::WaitRealSeconds(seconds) : engine::WaitSeconds(seconds);
    }
    // World x without composing a matrix for the usual case, an object at the top level.
    static float WorldX(const engine::GameObject& object) {
        return object.parent() == nullptr ? object.localPosition.x : object.Position().x;
    }
};

}  // namespace game
