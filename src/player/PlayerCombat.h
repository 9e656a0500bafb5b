#pragma once

#include <span>
#include <string_view>

#include "combat/EnemyKinds.h"
#include "combat/PlayerSide.h"
#include "platform/engine/Sequence.h"

namespace engine {
class GameObject;
}

namespace game {

// A kind as a controller takes it where it parts from the kind's row.
struct KindHandling {
    std::string_view tag;
    // A stagger only sets the kind's `blocked`: no `Blocked` runs.
    bool staggerSetsFlagOnly = false;
};

// Where a controller parts from the table of kinds and from the main controller's
// way of fighting: the older controller is these values and nothing else.
struct CombatStyle {
    enum class Shake { EveryHit, KillsOnly };
    // When the camera shakes: at every hit, or only at a kill.
    Shake shake;
    // A skeleton's kill first stops its sequences, so that a hit still winding up
    // never lands; otherwise that hit lands all the same.
    bool killStopsTheWindUp;
    // A kill also raises the kind's lifetime total and stores it.
    bool countsLifetimeTotals;
    // An exhausting outcome (a second attack on a staggered ghoul) staggers again.
    bool exhaustionStaggersAgain;
    // The kinds it knows, each with its own handling; a hit on any other plays the
    // hit sound and does nothing more. Empty: every kind of the table, by its row.
    std::span<const KindHandling> kinds;
};

// The player's combat, one path for both controllers: an action casts the player's
// ray ahead, and a hit plays its sound, shakes the camera as the style says and
// applies the outcome of the hit kind's row: a daze, a stagger, an exhaustion, or a
// kill that scores and counts once however often the dying body is struck.
class PlayerCombat : public PlayerSide {
public:
    // How far ahead the actions reach, in world units.
    static constexpr float kReach = 1.5f;

    // The controller's own timed sequences for the two outcomes that bar actions:
    // the wrong action, and an exhausting hit.
    virtual engine::Sequence Dazed() = 0;
    virtual engine::Sequence Exhausted() = 0;

protected:
    explicit PlayerCombat(const CombatStyle& style) : style_(style) {}

    // One action: its pose, then the ray from `origin` (none without it), and on a hit
    // what the action does to the hit object. The camera is the one to shake. False
    // when the ray met nothing: a miss, which each controller answers in its own way.
    bool Strike(PlayerAction action, const engine::GameObject* origin, engine::GameObject* camera);

    // A pose change on the controller's animation controllers.
    virtual void FireOnAll(std::string_view trigger) = 0;

private:
    void Resolve(PlayerAction action, engine::GameObject& target, engine::GameObject* camera);
    void Kill(const EnemyKindRow& kind, engine::GameObject& target, engine::GameObject* camera);
    void Shake(engine::GameObject* camera);
    void LogMiswired(const engine::GameObject& target, std::string_view fault) const;

    const CombatStyle& style_;
};

}  // namespace game
