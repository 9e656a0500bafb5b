/*
 * Turns one player action into a pose, a ray and whatever follows from the hit. Strike() fires the
 * pose and casts the ray, Resolve() finds the hit object's row by its tag and picks an outcome,
 * and Kill() carries out the deadly one and counts it. A hit uses AudioManager::instance and a
 * kill GameManager::Instance directly, so both must exist by then.
 */
#include "player/PlayerCombat.h"

#include <optional>
#include <string>

#include "combat/CombatContact.h"
#include "enemies/Enemy1.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"
#include "presentation/AudioManager.h"
#include "presentation/CameraShake.h"
#include "state/GameManager.h"
#include "state/Saturating.h"

namespace game {

namespace {
// A world direction: only the origin's position goes into the ray, so turning the character does
// not turn it.
constexpr engine::Vec2 kAhead{1.0f, 0.0f};
}  // namespace

bool PlayerCombat::Strike(PlayerAction action, const engine::GameObject* origin, engine::GameObject* camera) {
    const bool attack = action == PlayerAction::Attack;
    FireOnAll(attack ? "IsAttacking" : "IsParrying");
    const std::optional<engine::RayHit> hit =
        origin != nullptr ? world().RayCast(origin->Position(), kAhead, kReach) : std::nullopt;
    if (!hit) return false;
    AudioManager::instance->Play(attack ? "AttackHit" : "ParryHit");
    if (style_.shake == CombatStyle::Shake::EveryHit) Shake(camera);
    Resolve(action, *hit->object, camera);
    return true;
}

void PlayerCombat::Resolve(PlayerAction action, engine::GameObject& target, engine::GameObject* camera) {
    const EnemyKindRow* kind = EnemyKinds::ForTag(target.tag);
    if (kind == nullptr) return;  // scenery: the sound (and the shake) only
    const KindHandling* handling = nullptr;
    if (!style_.kinds.empty()) {
        // The loop goes on after a match, so of two entries with one tag the later counts. With an
        // empty list `handling` stays null, which below means the row's plain handling.
        for (const KindHandling& known : style_.kinds) {
            if (known.tag == target.tag) handling = &known;
        }
        if (handling == nullptr) return;  // a kind this controller does not know
    }

    Staggerable* staggerable = target.Get<Staggerable>();
    const bool blocked = staggerable != nullptr && staggerable->StaggerFlag();
    Outcome outcome = kind->outcomes.Of(action, blocked);
    // Changed before the switch, so the Stagger case does the work and the player's own
    // `Exhausted` never starts.
    if (outcome == Outcome::Exhaust && style_.exhaustionStaggersAgain) outcome = Outcome::Stagger;
    switch (outcome) {
        case Outcome::Daze: StartSequence("Dazed", Dazed()); break;
        case Outcome::Exhaust:
            // Strike() still returns true after this, so PlayerController does not add its own
            // answer to a miss on top.
            FireOnAll("Missed");
            StartSequence("Exhausted", Exhausted());
            break;
        case Outcome::Stagger:
            if (staggerable == nullptr) {
                LogMiswired(target, "cannot be staggered");
                return;
            }
            // The next strike reads this as `blocked`; nothing in this class clears it.
            staggerable->StaggerFlag() = true;
            if (handling == nullptr || !handling->staggerSetsFlagOnly) StartSequence("Blocked", staggerable->Blocked());
            break;
        case Outcome::Kill: Kill(*kind, target, camera); break;
    }
}

// Each early return stands before the shake and the counters, so a mistagged or dying body changes
// neither.
void PlayerCombat::Kill(const EnemyKindRow& kind, engine::GameObject& target, engine::GameObject* camera) {
    // A body that is already dying takes the blow, but dies and counts only once.
    if (kind.outcomes.kill == KillBy::Death) {
        auto* skeleton = target.Get<Enemy1>();
        if (skeleton == nullptr) {
            LogMiswired(target, "is no skeleton");
            return;
        }
        // Blinking out, it has been killed already: without a recovery delay a second
        // press would score it, and roll for its gold, again.
        if (skeleton->IsSequenceRunning("Flash")) return;
        // This comes before Death(), so that a sequence Death() starts is not stopped along with
        // the old ones.
        if (style_.killStopsTheWindUp) StopSequencesUnder(target);
        skeleton->Death();
    } else {
        auto* slayable = target.Get<Slayable>();
        if (slayable == nullptr) {
            LogMiswired(target, "cannot be killed");
            return;
        }
        if (slayable->Dying()) return;
        StartSequence("Dead", slayable->Dead());
    }
    if (style_.shake == CombatStyle::Shake::KillsOnly) Shake(camera);

    GameManager& state = *GameManager::Instance;
    state.score = SaturatingAdd(state.score, 1);
    // The row holds a pointer to a GameManager member, so it decides which counter rises; a row
    // without a total skips the store.
    state.*kind.counters.kind = SaturatingAdd(state.*kind.counters.kind, 1);
    if (style_.countsLifetimeTotals && kind.counters.total != nullptr) {
        state.*kind.counters.total = SaturatingAdd(state.*kind.counters.total, 1);
        platform::Services::Store().Write(kind.counters.totalKey, state.*kind.counters.total);
    }
}

void PlayerCombat::Shake(engine::GameObject* camera) {
    // A missing camera or CameraShake only costs the shake; the hit itself goes on.
    if (camera == nullptr) return;
    if (auto* shake = camera->Get<CameraShake>()) StartSequence("CamShake", shake->CamShake());
}

void PlayerCombat::LogMiswired(const engine::GameObject& target, std::string_view fault) const {
    platform::Log::Line(gameObject().name + ": \"" + target.name + "\" is tagged \"" + target.tag + "\" but " +
                        std::string(fault));
}

}  // namespace game
