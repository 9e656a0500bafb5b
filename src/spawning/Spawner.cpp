/*
 * Drives a run through two repeating timed cycles, Timer and Spawn, which OnFrame restarts
 * whenever their flags are down. Both wait for spawnTime, so a change made by Spawn alters the
 * clock's rate as well as the release rate. Enemies come from the ObjectPooler, and the rising
 * speed is written to the shared GameManager, which must exist before the spawner is created.
 */
#include "spawning/Spawner.h"

#include "combat/EnemyKinds.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "spawning/ObjectPooler.h"
#include "state/GameManager.h"

namespace game {

const std::array<Spawner::PaceChange, 6> Spawner::paceChanges{{
    {60, 0.99f},
    {65, 0.98f},
    {70, 0.98f},
    {75, 0.97f},
    {80, 0.97f},
    {85, 0.96f},
}};

namespace {
// The opening rise of the pace, in every release cycle that begins at these values.
constexpr int kOpeningRiseFrom = 6;
constexpr int kOpeningRiseTo = 7;
constexpr float kOpeningRise = 0.125f;
constexpr float kOpeningSpawnTime = 1.25f;
constexpr float kLateRise = 0.01f;
}  // namespace

void Spawner::OnCreate() {
    const GameManager& state = *GameManager::Instance;
    engine::World& scene = world();
    // The saved numbers index the arrays unchecked, so they must be valid catalogue numbers whose
    // templates the scene has set.
    character = &scene.Instantiate(*characters[static_cast<std::size_t>(state.active_Char_Num)]);
    character->SetPosition(s_position);
    character->localRotation = 0.0f;
    weapon = &scene.Instantiate(*weapons[static_cast<std::size_t>(state.active_Weap_Num)]);
    weapon->SetPosition(s_position);
    weapon->localRotation = 0.0f;
    weapon->SetParent(character);
    weapon->SetPosition(s_position);  // attaching keeps the weapon where it stood
    weapon->localScale = {1.0f, 1.0f};
}

void Spawner::OnFirstEnable() {
    hasSpawned = false;
    hasStarted = false;
    timehasIncrased = false;
    objPool = ObjectPooler::Instance;
    StartSequence("StartDelay", StartDelay());
    GameManager& state = *GameManager::Instance;
    state.baseMovementSpeed = 5.0f * state.speedModifier;
}

void Spawner::OnFrame() {
    // The clock also runs during the start delay, so a longer delay puts the first release at a
    // higher tick.
    if (!timehasIncrased) StartSequence("Timer", Timer());
    if (!hasSpawned && GameManager::Instance->playerAlive && hasStarted) StartSequence("Spawn", Spawn());
}

engine::Sequence Spawner::StartDelay() {
    co_await engine::WaitSeconds(GameManager::Instance->highScore >= GameManager::kHeadStartHighScore ? 3.0 : 1.0);
    hasStarted = true;
}

engine::Sequence Spawner::Timer() {
    // Stays up through the wait, so OnFrame starts no second tick meanwhile.
    timehasIncrased = true;
    time += 1;
    co_await engine::WaitSeconds(spawnTime);
    timehasIncrased = false;
}

engine::Sequence Spawner::Spawn() {
    GameManager& state = *GameManager::Instance;
    // One tick value serves the whole cycle, for the kind as well as the pace.
    const int clock = time;
    if (clock >= kOpeningRiseFrom && clock <= kOpeningRiseTo) {
        state.baseMovementSpeed += kOpeningRise * state.speedModifier;
        spawnTime = kOpeningSpawnTime;
    }
    const int onOffer = EnemyKinds::OnOfferCount(clock);
    // The opening cycles offer the skeleton alone, without a draw.
    const int pick = onOffer > 1 ? platform::Services::GameRandom().Range(0, onOffer) : 0;
    Release(EnemyKinds::OnOffer(clock, pick).poolTag);
    for (const PaceChange& change : paceChanges) {
        // Only an exact match counts: tick 60 sets the period to 0.99, and tick 61 leaves it
        // there.
        if (clock != change.atTime) continue;
        state.baseMovementSpeed += kLateRise * state.speedModifier;
        spawnTime = change.spawnTime;
    }
    hasSpawned = true;
    // Waits for the period just set, so a pace change already applies to this cycle.
    co_await engine::WaitSeconds(spawnTime);
    hasSpawned = false;
}

void Spawner::Release(std::string_view tag) {
    if (objPool != nullptr) objPool->SpawnFromPool(tag, gameObject().Position(), 0.0f);
}

}  // namespace game
