// The game's six kinds of enemy: the rows of the table of kinds, each bound to the
// template that draws it.

#include <array>

#include "combat/EnemyKinds.h"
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

std::span<const EnemyKindRow> EnemyKinds::GameKinds() { return kGameKinds; }

}  // namespace game
