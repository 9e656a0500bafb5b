/*
 * Checks that the state hash tells two runs apart exactly when their game state differs. The first
 * tests replay seeded scenes and compare the hashes for equal and unequal seeds, frame counts and
 * random draws. The parameterised test then builds the same run twice, changes one field in the
 * second and expects another hash, with one row for each covered field. This rests on runs being
 * repeatable: the same seed and number of frames must give the same state, or a row would pass
 * because of chance differences.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/StateHash.h"
#include "combat/EnemyKinds.h"
#include "enemies/Enemy.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/World.h"
#include "player/PlayerController.h"
#include "spawning/Spawner.h"
#include "state/GameManager.h"
#include "support/EnterGameScene.h"
#include "support/NamedRows.h"

namespace {

using testsupport::PrintTo;

constexpr double kStep = 1.0 / 60.0;

// The hash of a game scene after `frames` frames from seed `seed`.
std::uint64_t HashAfter(std::uint64_t seed, int frames) {
    // Services and world are built anew in each call, so two calls share nothing but their
    // arguments, and equal hashes mean that the run itself was repeated.
    platform::ScopedServices services(seed);
    engine::World world;
    testsupport::EnterGameScene(world, services.store());
    for (int frame = 0; frame < frames; ++frame) world.Step(kStep);
    return app::StateHash(world);
}

TEST(StateHash, TheSameRunHashesAlikeAndAnotherSeedOrFrameDoesNot) {
    const std::uint64_t run = HashAfter(4, 300);
    EXPECT_EQ(HashAfter(4, 300), run);
    EXPECT_NE(HashAfter(5, 300), run);
    // 301 frames is one step of 1/60 s more than 300, so the hash has to notice movement as small
    // as a single frame's.
    EXPECT_NE(HashAfter(4, 301), run) << "the enemies walked on";
}

TEST(StateHash, SeesTheGameStateAndTheGameStreamButNotTheCosmeticStream) {
    platform::ScopedServices services(4);
    engine::World world;
    testsupport::EnterGameScene(world, services.store());
    for (int frame = 0; frame < 120; ++frame) world.Step(kStep);
    const std::uint64_t before = app::StateHash(world);

    // Only the stream for effects is advanced, with no step of the world, so a changed hash could
    // come from nowhere else.
    platform::Services::CosmeticRandom().Next();
    EXPECT_EQ(app::StateHash(world), before) << "effects never change the run";

    platform::Services::GameRandom().Next();
    // The hash after the draw becomes the new baseline. Measured against the first one, the gold
    // check below would pass on the draw alone.
    const std::uint64_t drawn = app::StateHash(world);
    EXPECT_NE(drawn, before) << "the game's stream moved on";

    ++game::GameManager::Instance->gold;
    EXPECT_NE(app::StateHash(world), drawn);
}

// Every field the hash is said to cover, each changed alone in a run under way: the
// hash must change with it, so that a field left out of the hash fails its row. (The
// scene and the number of enemies cannot change alone; every other row would see
// them go.)
struct RunUnderWay {
    // The fixed seed makes each RunUnderWay the same as the last until a row changes it.
    testsupport::GameSceneRun scene{4};
    engine::GameObject* enemy = nullptr;  // the first enemy on the field

    RunUnderWay() {
        // At most 420 frames, 7 s of play, are stepped. The loop ends in the frame that brings the
        // first enemy, and with one seed that is the same frame in both runs of a row.
        for (int frame = 0; frame < 420 && enemy == nullptr; ++frame) {
            scene.world.Step(kStep);
            scene.world.VisitActive([this](engine::GameObject& object) {
                if (game::EnemyKinds::ForTag(object.tag) != nullptr) enemy = &object;
                // Returning false once an enemy is found ends the visit, so a later enemy does not
                // replace the first.
                return enemy == nullptr;
            });
        }
    }
    // Follows the pointer without a check, so it may be used only once an enemy has been found.
    // The test asserts this on the compared run, and the changed run has the same seed.
    game::Enemy& Enemy() { return *enemy->Get<game::Enemy>(); }
    // Moves by an offset, so the new place differs from the old wherever the enemy stands.
    void MoveEnemy(engine::Vec2 by) { enemy->SetPosition(enemy->Position() + by); }
    game::PlayerController& Controller() { return *scene.controller; }
};

// The hash is taken without another step, so a sequence started from this is still waiting at that
// moment and counts as running.
engine::Sequence AWhile() { co_await engine::WaitSeconds(30.0); }

// A changed value of each type: the other truth value, one more, a half more.
bool Changed(bool value) { return !value; }
// The overload for bool above is needed beside this one: a true flag would otherwise be promoted
// to int, and 2 stored back into a bool is true again, which leaves the field unchanged.
int Changed(int value) { return value + 1; }
// A half is held exactly by a float and is large enough not to vanish in rounding at the sizes
// such fields have in play.
float Changed(float value) { return value + 0.5f; }

// The field is a template argument, so each instance is a plain function that fits
// CoveredRow::change, and the field's type picks the overload of Changed. The run goes unnamed
// because the manager is reached through its Instance.
template <auto Field>
void ChangeGameManager(RunUnderWay&) {
    auto& value = game::GameManager::Instance->*Field;
    value = Changed(value);
}
template <auto Field>
void ChangeEnemy(RunUnderWay& run) {
    auto& value = run.Enemy().*Field;
    value = Changed(value);
}
template <auto Field>
void ChangeController(RunUnderWay& run) {
    auto& value = run.Controller().*Field;
    value = Changed(value);
}
template <auto Field>
void ChangeSpawner(RunUnderWay& run) {
    // The spawner is held by the scene itself, so unlike the enemy it needs no search.
    auto& value = run.scene.spawner->*Field;
    value = Changed(value);
}

// One row of the table: the change to make and, where that change brings a side effect, the means
// to give the compared run the same effect.
struct CoveredRow {
    const char* name;
    // A plain function pointer, which takes both the template instances and lambdas that capture
    // nothing.
    void (*change)(RunUnderWay&);
    // What the change does besides, done to the run it is compared with; nothing
    // when it is compared with the run as it was.
    void (*alike)(RunUnderWay&) = nullptr;
};

class StateHashCovers : public testing::TestWithParam<CoveredRow> {};

// Hashes an untouched run, or one with only the side effect, then a second run with the change,
// and expects the two to differ. Equal hashes mean that the field does not reach the hash.
TEST_P(StateHashCovers, TheFieldChangedAlone) {
    const CoveredRow& row = GetParam();
    std::uint64_t compared = 0;
    {
        // The inner block destroys this run before the next is built. Both use the one
        // GameManager::Instance and the process-wide services, so they must not be alive together.
        RunUnderWay run;
        ASSERT_NE(run.enemy, nullptr) << "no enemy came onto the field";
        if (row.alike != nullptr) row.alike(run);
        compared = app::StateHash(run.scene.world);
    }
    RunUnderWay run;
    // The hash follows the change at once. A step in between could spread the change to other
    // fields, and the row would pass even with its own field left out.
    row.change(run);
    EXPECT_NE(app::StateHash(run.scene.world), compared) << row.name << " is not in the state hash";
}

using game::Enemy;
using game::GameManager;
using game::PlayerController;
using game::Spawner;

// Waits under the controller that stand in for its own sequences, so that the count
// of running sequences is alike on both sides.
void AWhileUnderTheController(RunUnderWay& run) { run.Controller().StartSequence(AWhile()); }

// A field newly added to the hash needs a row here, or dropping it from the hash later would go
// unnoticed. Rows that start a sequence also raise the count of running ones, which is hashed too,
// so they need an alike function that starts one as well.
INSTANTIATE_TEST_SUITE_P(
    Fields, StateHashCovers,
    testing::Values(CoveredRow{"timeScale", [](RunUnderWay& run) { run.scene.world.SetTimeScale(0.5); }},
                    CoveredRow{"tutorialMarkersenabled", ChangeGameManager<&GameManager::tutorialMarkersenabled>},
                    CoveredRow{"enemiesKilled", ChangeGameManager<&GameManager::enemiesKilled>},
                    CoveredRow{"basic_Killed", ChangeGameManager<&GameManager::basic_Killed>},
                    CoveredRow{"shield_Killed", ChangeGameManager<&GameManager::shield_Killed>},
                    CoveredRow{"projectile_1_Killed", ChangeGameManager<&GameManager::projectile_1_Killed>},
                    CoveredRow{"projectile_2_Killed", ChangeGameManager<&GameManager::projectile_2_Killed>},
                    CoveredRow{"meat_Killed", ChangeGameManager<&GameManager::meat_Killed>},
                    CoveredRow{"shark_Killed", ChangeGameManager<&GameManager::shark_Killed>},
                    CoveredRow{"playerAlive", ChangeGameManager<&GameManager::playerAlive>},
                    CoveredRow{"active_Char_Num", ChangeGameManager<&GameManager::active_Char_Num>},
                    CoveredRow{"active_Weap_Num", ChangeGameManager<&GameManager::active_Weap_Num>},
                    CoveredRow{"newBestScore", ChangeGameManager<&GameManager::newBestScore>},
                    CoveredRow{"startGold", ChangeGameManager<&GameManager::startGold>},
                    CoveredRow{"gold", ChangeGameManager<&GameManager::gold>},
                    CoveredRow{"goldChance", ChangeGameManager<&GameManager::goldChance>},
                    CoveredRow{"goldGained", ChangeGameManager<&GameManager::goldGained>},
                    CoveredRow{"gamePaused", ChangeGameManager<&GameManager::gamePaused>},
                    CoveredRow{"baseMovementSpeed", ChangeGameManager<&GameManager::baseMovementSpeed>},
                    CoveredRow{"fatigue", ChangeGameManager<&GameManager::fatigue>},
                    CoveredRow{"score", ChangeGameManager<&GameManager::score>},
                    CoveredRow{"highScore", ChangeGameManager<&GameManager::highScore>},
                    CoveredRow{"epic_highScore", ChangeGameManager<&GameManager::epic_highScore>},
                    CoveredRow{"epic_run", ChangeGameManager<&GameManager::epic_run>},
                    CoveredRow{"speedModifier", ChangeGameManager<&GameManager::speedModifier>},
                    CoveredRow{"gamesPlayed", ChangeGameManager<&GameManager::gamesPlayed>},
                    CoveredRow{"totalsquidkilled", ChangeGameManager<&GameManager::totalsquidkilled>},
                    CoveredRow{"totalskeletonkilled", ChangeGameManager<&GameManager::totalskeletonkilled>},
                    CoveredRow{"totalshieldkilled", ChangeGameManager<&GameManager::totalshieldkilled>},
                    CoveredRow{"totalghoulkilled", ChangeGameManager<&GameManager::totalghoulkilled>},
                    CoveredRow{"personalAds", ChangeGameManager<&GameManager::personalAds>},
                    CoveredRow{"consentAsked", ChangeGameManager<&GameManager::consentAsked>},
                    CoveredRow{"active_Trials_Run", ChangeGameManager<&GameManager::active_Trials_Run>},
                    CoveredRow{"firstScore", ChangeGameManager<&GameManager::firstScore>},
                    CoveredRow{"secondScore", ChangeGameManager<&GameManager::secondScore>},
                    CoveredRow{"thirdScore", ChangeGameManager<&GameManager::thirdScore>},
                    CoveredRow{"enemyKind",
                               [](RunUnderWay& run) {
                                   const auto kinds = game::EnemyKinds::All();
                                   // ForTag gives a pointer into the same table that All returns,
                                   // which the subtraction two lines on depends on.
                                   const auto* kind = game::EnemyKinds::ForTag(run.enemy->tag);
                                   // The pointer difference is the kind's index, and the remainder
                                   // wraps it: in a table of n kinds, index 0 becomes 1 and index
                                   // n - 1 becomes 0. The tag is therefore always another valid
                                   // kind, and the enemy still counts as one.
                                   run.enemy->tag = std::string(kinds[(kind - kinds.data() + 1) % kinds.size()].tag);
                               }},
                    CoveredRow{"enemyPlaceX",
                               [](RunUnderWay& run) {
                                   // Each axis has a row of its own, so a hash that took only one
                                   // coordinate would fail the other row.
                                   run.MoveEnemy({0.5f, 0.0f});
                               }},
                    CoveredRow{"enemyPlaceY",
                               [](RunUnderWay& run) {
                                   run.MoveEnemy({0.0f, 0.5f});
                               }},
                    CoveredRow{"enemyMoveSpeed", ChangeEnemy<&Enemy::moveSpeed>},
                    CoveredRow{"enemyHasAttacked", ChangeEnemy<&Enemy::hasAttacked>},
                    CoveredRow{"enemyInRange", ChangeEnemy<&Enemy::inRange>},
                    CoveredRow{"enemyStaggered", ChangeEnemy<&Enemy::blocked>},
                    CoveredRow{"enemyDying", ChangeEnemy<&Enemy::dead>},
                    CoveredRow{"playerHealth", ChangeController<&PlayerController::health>},
                    CoveredRow{"playerContinues", ChangeController<&PlayerController::continues>},
                    CoveredRow{"playerGameEnded", ChangeController<&PlayerController::gameEnded>},
                    // The recovery after an attack: the player cannot act, and is not dazed.
                    CoveredRow{"playerCanAct",
                               [](RunUnderWay& run) { run.Controller().StartSequence(run.Controller().AttackDelay()); },
                               AWhileUnderTheController},
                    // Dazed while paused, when the player could not act anyway.
                    CoveredRow{"playerDazed",
                               [](RunUnderWay& run) {
                                   // The pause is set on both sides, so it cancels out, and what
                                   // is left to tell the runs apart is the daze.
                                   ChangeGameManager<&GameManager::gamePaused>(run);
                                   run.Controller().StartSequence(run.Controller().Dazed());
                               },
                               [](RunUnderWay& run) {
                                   ChangeGameManager<&GameManager::gamePaused>(run);
                                   // Matches the sequence that Dazed starts on the other side;
                                   // without it the differing count alone would change the hash.
                                   AWhileUnderTheController(run);
                               }},
                    CoveredRow{"spawnerTime", ChangeSpawner<&Spawner::time>},
                    CoveredRow{"spawnerSpawnTime", ChangeSpawner<&Spawner::spawnTime>},
                    CoveredRow{"spawnerHasStarted", ChangeSpawner<&Spawner::hasStarted>},
                    CoveredRow{"spawnerHasSpawned", ChangeSpawner<&Spawner::hasSpawned>},
                    CoveredRow{"runningSequences", AWhileUnderTheController},
                    CoveredRow{"gameRandomStream", [](RunUnderWay&) { platform::Services::GameRandom().Next(); }}),
    testsupport::RowName{});

}  // namespace
