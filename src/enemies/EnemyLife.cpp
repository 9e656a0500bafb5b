#include "enemies/EnemyLife.h"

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
    if (roll >= state.goldChance) return;
    AudioManager::instance->Play("Coin");
    if (pool != nullptr) pool->SpawnFromPool(kCoinPool, enemy.Position(), 0.0f);
    state.gold += kGoldPerDrop;
    platform::Services::Store().Write(StoredKeys::kGold, state.gold);
}

}  // namespace game
