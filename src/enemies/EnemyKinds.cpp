#include "enemies/EnemyKinds.h"

#include <array>

#include "content/GameScene.h"
#include "state/GameManager.h"
#include "state/StoredKeys.h"

namespace game {

namespace {
using O = Outcome;
using K = KillBy;

// Pool sizes: far more than are ever on the field at once, so a copy that is still
// dying is never handed out again.
constexpr int kSkeletonPoolSize = 12;
constexpr int kOtherKindPoolSize = 8;

// In short: the skeleton dies to one attack, the arrow to one parry, the ghoul to an
// attack then a parry, the shield skeleton to a parry then an attack, the squid to
// two attacks and the shark to two parries; the wrong action dazes the player, and a
// second attack on a staggered ghoul counts as a miss without the label. The kinds
// come onto the field one by one as the spawner's clock runs: the arrow from 6, the
// squid from 16, the shark from 26, the shield skeleton from 36 (drawn third) and the
// ghoul from 46.
constexpr std::array<EnemyKindRow, 6> kGameKinds{{
    {.name = "skeleton",
     .tag = "Enemy",
     .poolTag = "Enemy",
     .makeTemplate = content::SkeletonTemplate,
     .poolSize = kSkeletonPoolSize,
     .outcomes = {O::Kill, O::Kill, O::Daze, O::Daze, K::Death},
     .counters = {&GameManager::basic_Killed, &GameManager::totalskeletonkilled, StoredKeys::kTotalSkeletonKilled},
     .markers = {.shownAtCreation = true, .shownAtEnable = false, .hiddenAtEnableWhenOff = true},
     .spawn = {.fromTime = 0, .drawPlace = 0}},
    {.name = "arrow",
     .tag = "Projectile1",
     .poolTag = "Arrow1",
     .makeTemplate = content::ArrowTemplate,
     .poolSize = kOtherKindPoolSize,
     .outcomes = {O::Daze, O::Daze, O::Kill, O::Kill, K::Dead},
     .counters = {&GameManager::projectile_1_Killed},
     // The marker group is hidden in the template; markers off never hide it here.
     .markers = {.shownAtCreation = true, .shownAtEnable = false, .hiddenAtEnableWhenOff = false},
     .spawn = {.fromTime = 6, .drawPlace = 1}},
    {.name = "ghoul",
     .tag = "Projectile2",
     .poolTag = "Arrow2",
     .makeTemplate = content::GhoulTemplate,
     .poolSize = kOtherKindPoolSize,
     .outcomes = {O::Stagger, O::Exhaust, O::Daze, O::Kill, K::Dead},
     .counters = {&GameManager::projectile_2_Killed, &GameManager::totalghoulkilled, StoredKeys::kTotalGhoulKilled},
     .markers = {.shownAtCreation = true, .shownAtEnable = true, .hiddenAtEnableWhenOff = true},
     .spawn = {.fromTime = 46, .drawPlace = 5}},
    {.name = "shield_skeleton",
     .tag = "ShieldEnemy",
     .poolTag = "ShieldEnemy",
     .makeTemplate = content::ShieldSkeletonTemplate,
     .poolSize = kOtherKindPoolSize,
     .outcomes = {O::Daze, O::Kill, O::Stagger, O::Daze, K::Dead},
     .counters = {&GameManager::shield_Killed, &GameManager::totalshieldkilled, StoredKeys::kTotalShieldKilled},
     .markers = {.shownAtCreation = false, .shownAtEnable = true, .hiddenAtEnableWhenOff = true},
     .spawn = {.fromTime = 36, .drawPlace = 2}},
    {.name = "squid",
     .tag = "FleshDemon",
     .poolTag = "FleshDemon",
     .makeTemplate = content::SquidTemplate,
     .poolSize = kOtherKindPoolSize,
     .outcomes = {O::Stagger, O::Kill, O::Daze, O::Daze, K::Dead},
     .counters = {&GameManager::meat_Killed, &GameManager::totalsquidkilled, StoredKeys::kTotalSquidKilled},
     .markers = {.shownAtCreation = false, .shownAtEnable = true, .hiddenAtEnableWhenOff = true},
     .spawn = {.fromTime = 16, .drawPlace = 3}},
    {.name = "shark",
     .tag = "Shark",
     .poolTag = "Shark",
     .makeTemplate = content::SharkTemplate,
     .poolSize = kOtherKindPoolSize,
     .outcomes = {O::Daze, O::Daze, O::Stagger, O::Kill, K::Dead},
     .counters = {&GameManager::shark_Killed},
     .markers = {.shownAtCreation = false, .shownAtEnable = true, .hiddenAtEnableWhenOff = true},
     .spawn = {.fromTime = 26, .drawPlace = 4}},
}};
}  // namespace

Outcome OutcomeRow::Of(PlayerAction action, bool blocked) const {
    if (action == PlayerAction::Attack) return blocked ? attackWhenBlocked : attack;
    return blocked ? parryWhenBlocked : parry;
}

bool EnemyKindRow::MarkersRetired(const GameManager& state) const {
    return state.*counters.kind > MarkerRules::kRetireAfterKills;
}

std::optional<PlayerAction> OutcomeRow::Answer(bool blocked) const {
    for (const Outcome wanted : {Outcome::Kill, Outcome::Stagger}) {
        for (const PlayerAction action : {PlayerAction::Attack, PlayerAction::Parry}) {
            if (Of(action, blocked) == wanted) return action;
        }
    }
    return std::nullopt;
}

std::span<const EnemyKindRow> EnemyKinds::current_ = kGameKinds;

std::span<const EnemyKindRow> EnemyKinds::GameKinds() { return kGameKinds; }

std::span<const EnemyKindRow> EnemyKinds::All() { return current_; }

const EnemyKindRow* EnemyKinds::ForTag(std::string_view tag) {
    for (const EnemyKindRow& row : current_) {
        if (row.tag == tag) return &row;
    }
    return nullptr;
}

int EnemyKinds::OnOfferCount(int clock) {
    int count = 0;
    for (const EnemyKindRow& row : current_) count += clock >= row.spawn.fromTime ? 1 : 0;
    return count;
}

const EnemyKindRow& EnemyKinds::OnOffer(int clock, int pick) {
    // The kinds on offer, walked in draw order: the one with the lowest place above
    // the last one taken, `pick` times over.
    const EnemyKindRow* taken = nullptr;
    for (int step = 0; step <= pick; ++step) {
        const EnemyKindRow* next = nullptr;
        for (const EnemyKindRow& row : current_) {
            if (clock < row.spawn.fromTime) continue;
            if (taken != nullptr && row.spawn.drawPlace <= taken->spawn.drawPlace) continue;
            if (next == nullptr || row.spawn.drawPlace < next->spawn.drawPlace) next = &row;
        }
        if (next == nullptr) break;
        taken = next;
    }
    return taken != nullptr ? *taken : current_.front();
}

EnemyKinds::Scoped::Scoped(std::span<const EnemyKindRow> table) : previous_(current_) { current_ = table; }

EnemyKinds::Scoped::~Scoped() { current_ = previous_; }

}  // namespace game
