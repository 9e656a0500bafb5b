/*
 * Proves that one extra row in the enemy table is enough to bring a new kind into play. A made-up
 * kind is described by a template and a row, the row is appended to a copy of the game's own
 * table, and that table is put in force before the game scene is built. An automatic player then
 * plays the scene frame by frame until two of the new kind are killed. The pool, the state report,
 * the kill counter and the player's summary are each checked for it.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/StateReport.h"
#include "combat/EnemyKinds.h"
#include "enemies/ShieldEnemy.h"
#include "platform/Services.h"
#include "platform/console/JsonWriter.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"
#include "spawning/ObjectPooler.h"
#include "state/GameManager.h"
#include "support/EnterGameScene.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

// A kind that exists only here: a shield skeleton's body under its own tag, which
// one attack kills, counted on the game manager's `enemiesKilled`.
const engine::Template& KrakenTemplate() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid; the row stores this function, not the template.
    static const engine::Template kraken{
        "Kraken", [](engine::GameObject& root) {
            // Has to equal the row's .tag, which is also the name the report and summary are
            // searched for.
            root.tag = "Kraken";
            root.Add<engine::Sprite>();
            root.Add<engine::BoxCollider>(engine::Vec2{0.8f, 1.6f}, engine::Vec2{0.0f, 0.65f});
            engine::GameObject& markers = root.world().CreateObject("Markers", &root);
            root.world().CreateObject("MarkerIcon1", &markers).Add<engine::Sprite>();
            root.world().CreateObject("MarkerIcon2", &markers).Add<engine::Sprite>();
            markers.SetActive(false);
            auto& body = root.Add<game::ShieldEnemy>();
            // The icons must already exist under Markers here, and they are looked up by the names
            // given above.
            body.tutorialMarker1 = markers.FindChild("MarkerIcon1");
            body.tutorialMarker2 = markers.FindChild("MarkerIcon2");
        }};
    return kraken;
}

constexpr game::EnemyKindRow kKraken{
    .name = "kraken",
    .tag = "Kraken",
    .poolTag = "KrakenPool",
    .makeTemplate = KrakenTemplate,
    .poolSize = 4,
    .outcomes = {game::Outcome::Kill, game::Outcome::Kill, game::Outcome::Daze, game::Outcome::Daze,
                 game::KillBy::Dead},
    .counters = {&game::GameManager::enemiesKilled},
    .markers = {.shownAtCreation = false, .shownAtEnable = false, .hiddenAtEnableWhenOff = true},
    .spawn = {.fromTime = 0, .drawPlace = 6},
};

// The new row goes last, so the game's own rows keep their order and positions.
std::vector<game::EnemyKindRow> GameKindsAndKraken() {
    const auto game = game::EnemyKinds::GameKinds();
    std::vector<game::EnemyKindRow> table(game.begin(), game.end());
    table.push_back(kKraken);
    return table;
}

std::string Report(const engine::World& world) {
    console::JsonWriter json;
    json.BeginObject();
    app::WriteGameState(world, json);
    json.EndObject();
    return json.str();
}

// One row added to the table, and nothing else, brings a kind into the game: the
// scene pools it, the spawner releases it, the console reports it, the built-in player
// answers it from its outcome row and the player controller kills and counts it.
TEST(KindTable, AKindAddedToTheTableAloneIsSpawnedReportedResolvedAndAnswered) {
    const std::vector<game::EnemyKindRow> table = GameKindsAndKraken();
    // Has to come before the scene is created, since pools are made from the table in force at
    // that time. The table is declared earlier and so outlives this.
    game::EnemyKinds::Scoped kinds{table};
    testsupport::GameSceneRun run(5);
    engine::World& world = run.world;
    app::AutoPlayer bot{app::AutoPlayer::kPerfect, 5};

    ASSERT_NE(game::ObjectPooler::Instance, nullptr);
    ASSERT_EQ(game::ObjectPooler::Instance->poolDictionary.count("KrakenPool"), 1u);
    EXPECT_EQ(game::ObjectPooler::Instance->poolDictionary.at("KrakenPool").Count(), 4u);

    const game::GameManager& state = *game::GameManager::Instance;
    bool reported = false;
    // At most 3600 steps of 1/60 s, one minute of game time, and fewer once the second kill is
    // counted.
    for (int frame = 0; frame < 60 * 60 && state.enemiesKilled < 2; ++frame) {
        bot.BeforeFrame(world);
        world.Step(kStep);
        // Once a kraken has been seen, the short circuit saves building further reports.
        reported = reported || Report(world).find(R"({"tag":"Kraken")") != std::string::npos;
    }
    EXPECT_TRUE(reported) << "a kraken on the field is among the reported enemies";
    EXPECT_EQ(state.enemiesKilled, 2) << "the bot attacked krakens and the controller counted the kills";
    EXPECT_TRUE(state.playerAlive);

    console::JsonWriter summary;
    summary.BeginObject();
    bot.WriteSummary(world, summary);
    summary.EndObject();
    // The two closing braces require the kraken to be the last entry of its object, and that
    // object the last in the summary.
    EXPECT_NE(summary.str().find(R"("Kraken":2}})"), std::string::npos) << "the summary's kills: " << summary.str();
}

}  // namespace
