/*
 * Builds the game scene and checks it in two ways: first the wiring as it stands before any step,
 * then a short stretch of play in which an enemy walks up and is struck through the attack button.
 * The scene, its world and its services come from the shared GameSceneRun fixture, while the game
 * manager and the object pooler are reached through their global Instance pointers. That global
 * state is why the scene has to be entered with a game manager already present, and the last test
 * shows what happens without one.
 */
#include <gtest/gtest.h>

#include "content/GameScene.h"
#include "content/Scenes.h"
#include "platform/Services.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"
#include "player/PlayerController.h"
#include "spawning/ObjectPooler.h"
#include "spawning/Spawner.h"
#include "state/GameManager.h"
#include "support/EnterGameScene.h"

namespace {

// The world advances by the same sixtieth of a second on each step, so a number of frames stands
// for a fixed stretch of game time.
constexpr double kStep = 1.0 / 60.0;

// The game scene as the game enters it: from the main menu, which leaves the game
// manager and the audio manager behind.
struct GameScene : testsupport::GameSceneRun {
    GameScene() : GameSceneRun(3) {}
};

TEST(GameScene, WiresThePlayerTheButtonsAndThePools) {
    GameScene scene;
    // These are assertions and not expectations because the lines below dereference both pointers.
    ASSERT_NE(scene.controller, nullptr);
    ASSERT_NE(scene.spawner, nullptr);
    EXPECT_EQ(scene.controller->gameObject().name, "PlayerController");
    EXPECT_EQ(scene.controller->cameraShake, scene.world.Find("Main Camera"));
    EXPECT_EQ(scene.world.Find("Main Camera")->Get<engine::Camera>()->halfHeight, 5.0f);
    ASSERT_NE(scene.controller->atkBtn, nullptr);
    ASSERT_NE(scene.controller->pryBtn, nullptr);
    EXPECT_NE(scene.controller->atkBtn->Get<engine::Button>(), nullptr);
    EXPECT_NE(scene.controller->pryBtn->Get<engine::Button>(), nullptr);
    ASSERT_NE(scene.controller->missText, nullptr);
    EXPECT_FALSE(scene.controller->missText->activeSelf());

    engine::GameObject* character = scene.controller->playerCharacter;
    ASSERT_NE(character, nullptr);
    // The controller and the spawner must share one character object, or enemies would be set
    // against a figure that the player does not control.
    EXPECT_EQ(character, scene.spawner->character);
    EXPECT_EQ(character->Position(), (engine::Vec2{-1.9f, -1.0f}));
    ASSERT_EQ(character->ChildCount(), 2u);
    EXPECT_NE(scene.controller->handAnim, nullptr);
    EXPECT_NE(scene.controller->weaponAnim, nullptr);
    EXPECT_EQ(scene.controller->health, 2);

    // The spawner stands just beyond the right edge of a portrait view, on the
    // character's line.
    const float halfWidth = 5.0f * 1080.0f / 1920.0f;
    // The half width is 5 * 1080 / 1920 = 2.8125, so the spawn point has to lie between 2.8125 and
    // 3.8125: out of view, but less than one unit away from it.
    const engine::Vec2 spawnPoint = scene.spawner->gameObject().Position();
    EXPECT_GT(spawnPoint.x, halfWidth);
    EXPECT_LT(spawnPoint.x, halfWidth + 1.0f);
    EXPECT_EQ(spawnPoint.y, character->Position().y);

    auto* pooler = game::ObjectPooler::Instance;
    ASSERT_NE(pooler, nullptr);
    for (const char* tag : {"Enemy", "Coin"}) {
        const auto found = pooler->poolDictionary.find(tag);
        ASSERT_NE(found, pooler->poolDictionary.end()) << tag;
        ASSERT_GT(found->second.Count(), 0u);
        // Each pooled object has to start inactive, since an active one would already be in the
        // scene before anything was spawned.
        for (std::size_t index = 0; index < found->second.Count(); ++index) {
            EXPECT_FALSE(found->second.At(index)->activeSelf()) << tag;
        }
    }
    // Reading At(0) relies on the loop above, which stops the test if either pool is missing or
    // empty.
    EXPECT_EQ(pooler->poolDictionary.at("Coin").At(0)->layer, engine::Layer::IgnoreRaycast);
    EXPECT_EQ(pooler->poolDictionary.at("Enemy").At(0)->tag, "Enemy");
}

TEST(GameScene, ASkeletonWalksInAndDiesToAnAttackOnTheButton) {
    GameScene scene;
    const engine::GameObject& character = *scene.controller->playerCharacter;
    bool killed = false;
    // The limit is 300 steps, or five seconds of game time. The step after the press still runs
    // before the loop ends, so the attack has a frame to take effect before the score is read.
    for (int frame = 0; frame < 5 * 60 && !killed; ++frame) {
        // The ray runs 1.5 units to the right from the character's position. Pressing only when it
        // meets something avoids an attack that hits nothing.
        if (scene.world.RayCast(character.Position(), {1.0f, 0.0f}, 1.5f)) {
            ASSERT_TRUE(scene.world.Press(*scene.controller->atkBtn->Get<engine::Button>()));
            killed = true;
        }
        scene.world.Step(kStep);
    }
    ASSERT_TRUE(killed) << "a skeleton came into reach within the first seconds";
    // The flag above only says that the button was pressed. The kill itself is proved here, by the
    // score, the running total and the value already written to the store.
    EXPECT_EQ(game::GameManager::Instance->score, 1);
    EXPECT_EQ(game::GameManager::Instance->totalskeletonkilled, 1);
    EXPECT_EQ(scene.services.store().Read("totalskeletonkilled"), 1);
    // Health is still the 2 it began with, so the skeleton died before it could do harm.
    EXPECT_EQ(scene.controller->health, 2);
}

TEST(GameSceneDeathTest, NamesTheMissingGameManager) {
    // In this style the death test runs its statement in a freshly started process, so a game
    // manager left by an earlier test in this one cannot hide the failure.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            platform::ScopedServices services;
            engine::World world;
            content::BuildGameScene(world);
        },
        "game manager");
}

}  // namespace
