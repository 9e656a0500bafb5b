#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "combat/CombatContact.h"
#include "combat/EnemyKinds.h"
#include "platform/console/JsonWriter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "player/PlayCharacterBackupScript.h"
#include "player/PlayerController.h"
#include "spawning/ObjectPooler.h"
#include "spawning/Spawner.h"
#include "state/GameManager.h"

namespace app {

namespace {
// The slowest reaction, at skill 0: a third of a second.
constexpr int kSlowestReactionFrames = 20;
// At skill 0: how often a key is the wrong one, and how likely a swing at nothing is
// in any frame with no enemy in reach (about once in eight seconds). Both fall off
// with the square of the clumsiness, so a good player rarely slips.
constexpr double kClumsyWrongKey = 0.25;
constexpr double kClumsySwingAtNothing = 0.002;

// Finds an object's kind by its tag. Most objects the bot looks at are no enemy:
// a tag whose length no kind's tag has is turned away at once.
class KindFinder final {
public:
    explicit KindFinder(std::span<const game::EnemyKindRow> kinds) : kinds_(kinds) {
        for (const game::EnemyKindRow& kind : kinds_) {
            if (kind.tag.size() < 64) lengths_ |= std::uint64_t{1} << kind.tag.size();
        }
    }

    // The kind's place in the table of kinds, or −1 for anything else.
    int IndexOf(std::string_view tag) const {
        if (tag.size() < 64 && (lengths_ >> tag.size() & 1u) == 0) return -1;
        for (std::size_t index = 0; index < kinds_.size(); ++index) {
            if (kinds_[index].tag == tag) return static_cast<int>(index);
        }
        return -1;
    }

private:
    std::span<const game::EnemyKindRow> kinds_;
    std::uint64_t lengths_ = 0;
};

// The right answer to the enemy now, from its kind's row of the outcome table.
std::optional<game::PlayerAction> Answer(const engine::GameObject& enemy, game::Staggerable* staggerable) {
    const game::EnemyKindRow* kind = game::EnemyKinds::ForTag(enemy.tag);
    if (kind == nullptr) return std::nullopt;
    return kind->outcomes.Answer(staggerable != nullptr && staggerable->StaggerFlag());
}

// The player's side as the bot plays it, whichever controller the run has: where
// its ray starts, whether it can act now, and the keys that attack and parry.
struct Seat {
    game::PlayerSide* side = nullptr;
    engine::GameObject* rayFrom = nullptr;
    bool canAct = false;
    engine::Key attackKey = engine::Key::X;
    engine::Key parryKey = engine::Key::Z;
};

std::optional<Seat> TakeSeat(engine::GameObject* object, game::PlayerController* controller,
                             game::PlayCharacterBackupScript* backup) {
    if (object == nullptr) return std::nullopt;
    if (controller != nullptr) {
        if (controller->playerCharacter == nullptr) return std::nullopt;
        return Seat{controller, controller->playerCharacter, controller->CanAct()};
    }
    if (backup != nullptr) {
        if (backup->playerCharacter == nullptr) return std::nullopt;
        return Seat{backup, object, backup->CanAct(), engine::Key::LeftAlt, engine::Key::LeftControl};
    }
    return std::nullopt;
}
}  // namespace

AutoPlayer::AutoPlayer(double skill, std::uint64_t seed)
    : skill_(std::clamp(skill, kClumsy, kPerfect)),
      slowestReaction_(static_cast<int>(std::lround((1.0 - skill_) * kSlowestReactionFrames))),
      random_(seed ^ 0xB07B07B07ull),
      seen_(game::EnemyKinds::All().size(), 0) {
    present_.reserve(32);
    previous_.reserve(32);
}

bool AutoPlayer::Chance(double probability) {
    if (probability <= 0.0) return false;
    constexpr int kSteps = 1000000;
    return random_.Range(0, kSteps) < static_cast<int>(probability * kSteps);
}

void AutoPlayer::CountArrivals(const engine::World& world) {
    // Nothing switched on or off, made or deleted: the same enemies as last frame.
    if (countedAt_ && *countedAt_ == world.objectChanges()) return;
    countedAt_ = world.objectChanges();
    std::swap(present_, previous_);
    present_.clear();
    // Every enemy is a copy from the run scene's pools, so the bot looks over those
    // copies rather than every object on the field (a few dozen, not hundreds).
    const game::ObjectPooler* pooler = game::ObjectPooler::Instance;
    if (pooler == nullptr) return;
    const KindFinder kinds(game::EnemyKinds::All());
    for (const auto& [tag, copies] : pooler->poolDictionary) {
        for (engine::GameObject* object : copies.Slots()) {
            if (object == nullptr || !object->activeInHierarchy()) continue;
            const int kind = kinds.IndexOf(object->tag);
            if (kind < 0) continue;
            present_.push_back(object);
            if (std::find(previous_.begin(), previous_.end(), object) == previous_.end()) {
                seen_.at(static_cast<std::size_t>(kind)) += 1;
            }
        }
    }
}

const AutoPlayer::PlayerParts& AutoPlayer::FindPlayer(const engine::World& world) {
    const bool stillThere =
        player_.object != nullptr && player_.foundAt == world.objectChanges() && player_.object->activeInHierarchy();
    if (!stillThere) {
        player_ = {};
        player_.foundAt = world.objectChanges();
        player_.object = world.Find("PlayerController");
        if (player_.object != nullptr) {
            player_.controller = player_.object->Get<game::PlayerController>();
            if (player_.controller == nullptr) player_.backup = player_.object->Get<game::PlayCharacterBackupScript>();
        }
    }
    return player_;
}

const AutoPlayer::EnemyParts& AutoPlayer::PartsOf(engine::GameObject& enemy, const engine::World& world) {
    if (enemyParts_.object != &enemy || enemyParts_.foundAt != world.objectChanges()) {
        enemyParts_ = {&enemy, enemy.Get<game::Slayable>(), enemy.Get<game::Staggerable>(), world.objectChanges()};
    }
    return enemyParts_;
}

void AutoPlayer::BeforeFrame(engine::World& world) {
    ++frames_;
    CountArrivals(world);
    const PlayerParts& player = FindPlayer(world);
    const std::optional<Seat> seat = TakeSeat(player.object, player.controller, player.backup);
    if (!seat) return;
    if (seat->side->health <= 0) {
        ++deadFrames_;
        return;
    }
    deadFrames_ = 0;
    // A player who cannot act now and would answer the next enemy at once learns
    // nothing from the field this frame: the reaction to wait out stays none.
    const int slowest = slowestReaction_;
    if (!seat->canAct && slowest == 0) return;

    // What the player's ray would meet now; a body already dying is no target.
    const std::optional<engine::RayHit> hit =
        world.RayCast(seat->rayFrom->Position(), {1.0f, 0.0f}, game::PlayerController::kReach);
    engine::GameObject* enemy = hit && game::EnemyKinds::ForTag(hit->object->tag) != nullptr ? hit->object : nullptr;
    const EnemyParts* parts = enemy != nullptr ? &PartsOf(*enemy, world) : nullptr;
    if (parts != nullptr && parts->slayable != nullptr && parts->slayable->Dying()) {
        enemy = nullptr;
        parts = nullptr;
    }

    if (enemy != target_) {
        target_ = enemy;
        reactionLeft_ = slowest > 0 ? random_.Range(0, slowest + 1) : 0;
    }
    if (!seat->canAct) return;

    using game::PlayerAction;
    std::optional<PlayerAction> action;
    if (enemy == nullptr) {
        if (Chance(Clumsiness() * kClumsySwingAtNothing)) {
            action = Chance(0.5) ? PlayerAction::Attack : PlayerAction::Parry;
        }
    } else if (reactionLeft_ > 0) {
        --reactionLeft_;
    } else {
        action = Answer(*enemy, parts->staggerable);
        if (action && Chance(Clumsiness() * kClumsyWrongKey)) {
            action = *action == PlayerAction::Attack ? PlayerAction::Parry : PlayerAction::Attack;
        }
    }
    if (!action) return;
    world.input().QueueKeyDown(*action == PlayerAction::Attack ? seat->attackKey : seat->parryKey);
    ++keysPressed_;
}

void AutoPlayer::WriteSummary(const engine::World& world, console::JsonWriter& json) const {
    json.Field("skill", skill_).Field("frames", frames_).Field("keys", keysPressed_);
    if (const auto* spawner = world.FindObjectOfType<game::Spawner>()) json.Field("time", spawner->time);
    if (const auto* controller = world.FindObjectOfType<game::PlayerSide>()) {
        json.Field("health", controller->health);
    }
    const game::GameManager* state = game::GameManager::Instance;
    if (state != nullptr) {
        json.Field("score", state->score).Field("highScore", state->highScore).Field("gold", state->gold);
    }
    const auto kinds = game::EnemyKinds::All();
    json.Key("seen").BeginObject();
    for (std::size_t index = 0; index < kinds.size(); ++index) json.Field(kinds[index].tag, seen_[index]);
    json.EndObject();
    if (state != nullptr) {
        json.Key("killed").BeginObject();
        for (const game::EnemyKindRow& kind : kinds) json.Field(kind.tag, state->*kind.counters.kind);
        json.EndObject();
    }
}

}  // namespace app
