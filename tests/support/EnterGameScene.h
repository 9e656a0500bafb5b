#pragma once

#include "content/Scenes.h"
#include "flow/Scene.h"
#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"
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
                            kMimicTaskComplete, kMermaidTaskComplete, kDeadbonesTaskComplete,
                            kPoseidonTaskComplete}) {
        store.Write(key, 0);
    }
}

}  // namespace testsupport
