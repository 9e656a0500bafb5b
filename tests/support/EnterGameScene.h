#pragma once

#include "content/Scenes.h"
#include "flow/Scene.h"
#include "platform/Services.h"
#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"
#include "player/PlayerController.h"
#include "spawning/Spawner.h"
#include "state/StoredKeys.h"

namespace testsupport {

// Enters the game scene the way the game does: through the main menu, which leaves
// the game manager and the audio manager behind. The player has answered the advert
// question and seen the tutorial, so neither gets in the way.
inline void EnterGameScene(engine::World& world, platform::KeyValueStore& store) {
    store.Write(game::StoredKeys::kConsentAsked, 1);
    store.Write(game::StoredKeys::kTutorialComplete, 1);
    content::RegisterScenes(world);
    world.LoadSceneNow(game::BuildIndex(game::Scene::MainMenu));
    world.LoadScene(game::BuildIndex(game::Scene::Game));
    world.Step(1.0 / 60.0);
}

// A returning player: every key a run writes already holds a value, so that writes
// during a measured run only change values (the first write of a key adds an entry).
inline void StoreEveryRunKey(platform::KeyValueStore& store) {
    using namespace game::StoredKeys;
    for (const char* key : {kGold, kHighScore, kEpicHighScore, kTotalSkeletonKilled, kTotalSquidKilled,
                            kTotalShieldKilled, kTotalGhoulKilled, kRubyTaskComplete, kRogueTaskComplete,
                            kMimicTaskComplete, kMermaidTaskComplete, kDeadbonesTaskComplete, kPoseidonTaskComplete}) {
        store.Write(key, 0);
    }
}

// Who enters the game scene: a first-time player, or one whose stored keys all hold
// values already (for measurements in which no write adds an entry).
enum class Player { New, Returning };

// The game scene entered as the game enters it, seeded, with the run's controller and
// spawner at hand.
struct GameSceneRun {
    platform::ScopedServices services;
    engine::World world;
    game::PlayerController* controller = nullptr;
    game::Spawner* spawner = nullptr;

    explicit GameSceneRun(unsigned long long seed, Player player = Player::New) : services(seed) {
        if (player == Player::Returning) StoreEveryRunKey(services.store());
        EnterGameScene(world, services.store());
        controller = world.FindObjectOfType<game::PlayerController>();
        spawner = world.FindObjectOfType<game::Spawner>();
    }
};

}  // namespace testsupport
