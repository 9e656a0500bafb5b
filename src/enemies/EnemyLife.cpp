/*
 * Holds the parts of the shared enemy life cycle that need no knowledge of the concrete enemy
 * class. The marker steps find the enemy's row in the kinds table by its object tag and combine
 * that row's rules with the game manager's setting and kill counts. The other steps tint a marker
 * icon, remove an enemy after a delay and pay out gold on a kill.
 */
#include "enemies/EnemyLife.h"

#include "enemies/EnemyKinds.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/store/KeyValueStore.h"
#include "spawning/ObjectPooler.h"
#include "state/StoredKeys.h"

namespace game {

namespace {
constexpr int kGoldPerDrop = 2;
constexpr char kCoinPool[] = "Coin";
}  // namespace

void EnemyLife::MarkersAtCreation(engine::Behaviour& enemy) {
    const EnemyKindRow* kind = EnemyKinds::ForTag(enemy.gameObject().tag);
    // An object whose tag has no row keeps its marker group as the template left it.
    if (kind == nullptr) return;
    if (kind->markers.shownAtCreation && GameManager::Instance->tutorialMarkersenabled == 1) {
        MarkerGroup(enemy).SetActive(true);
    }
}

void EnemyLife::MarkersAtEnable(engine::Behaviour& enemy) {
    const EnemyKindRow* kind = EnemyKinds::ForTag(enemy.gameObject().tag);
    if (kind == nullptr) return;
    const GameManager& state = *GameManager::Instance;
    const bool markersOn = state.tutorialMarkersenabled == 1;
    // The row's member pointer picks the counter: after 5 kills the markers still show, after 6
    // they are hidden.
    const bool learnt = state.*kind->counters.kind > 5;
    if (kind->markers.shownAtEnable && markersOn && !learnt) MarkerGroup(enemy).SetActive(true);
    // Never undoes the line above, as the two conditions exclude each other. When neither holds, a
    // reused enemy keeps the group as its last use left it.
    if (learnt || (kind->markers.hiddenAtEnableWhenOff && !markersOn)) MarkerGroup(enemy).SetActive(false);
}

void EnemyLife::SetMarkerColour(engine::GameObject* icon, engine::Color colour) {
    if (icon == nullptr) return;
    if (auto* sprite = icon->Get<engine::Sprite>()) sprite->tint = colour;
}

engine::Sequence EnemyLife::DeleteEnemy(engine::GameObject& enemy) {
    co_await engine::WaitRealSeconds(2.0);
    enemy.SetActive(false);
}

void EnemyLife::RollForGold(engine::GameObject& enemy, ObjectPooler* pool) {
    GameManager& state = *GameManager::Instance;
    const int roll = platform::Services::GameRandom().Range(0, 100);
    // With a `goldChance` of 30, rolls 0 to 29 pay and 30 upwards do not; at 0 nothing pays.
    if (roll >= state.goldChance) return;
    AudioManager::instance->Play("Coin");
    if (pool != nullptr) pool->SpawnFromPool(kCoinPool, enemy.Position(), 0.0f);
    state.gold += kGoldPerDrop;
    platform::Services::Store().Write(StoredKeys::kGold, state.gold);
}

}  // namespace game
