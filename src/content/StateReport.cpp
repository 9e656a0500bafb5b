/*
 * Copies the fields of the current GameManager into JSON. WriteGameState is the way in: on each
 * call it looks up the shared instance and hands it to WriteGameManager, which writes one field
 * per value. Nothing is cached, so the report shows the values as they stand at that moment.
 */
#include "content/StateReport.h"

#include "platform/console/JsonWriter.h"
#include "platform/engine/World.h"
#include "state/GameManager.h"

namespace content {

namespace {
void WriteGameManager(const game::GameManager& state, console::JsonWriter& json) {
    // Each Field call returns something the next can be called on, so the fields are written in
    // this order. The keys repeat the member names, so renaming a member leaves its key behind. No
    // object is opened or closed here: the caller must already be inside one.
    json.Field("tutorialMarkersenabled", state.tutorialMarkersenabled)
        .Field("enemiesKilled", state.enemiesKilled)
        .Field("basic_Killed", state.basic_Killed)
        .Field("shield_Killed", state.shield_Killed)
        .Field("projectile_1_Killed", state.projectile_1_Killed)
        .Field("projectile_2_Killed", state.projectile_2_Killed)
        .Field("meat_Killed", state.meat_Killed)
        .Field("shark_Killed", state.shark_Killed)
        .Field("playerAlive", state.playerAlive)
        .Field("active_Char_Num", state.active_Char_Num)
        .Field("active_Weap_Num", state.active_Weap_Num)
        .Field("newBestScore", state.newBestScore)
        .Field("startGold", state.startGold)
        .Field("gold", state.gold)
        .Field("goldChance", state.goldChance)
        .Field("goldGained", state.goldGained)
        .Field("gamePaused", state.gamePaused)
        .Field("baseMovementSpeed", state.baseMovementSpeed)
        .Field("fatigue", state.fatigue)
        .Field("score", state.score)
        .Field("highScore", state.highScore)
        .Field("epic_highScore", state.epic_highScore)
        .Field("epic_run", state.epic_run)
        .Field("speedModifier", state.speedModifier)
        .Field("gamesPlayed", state.gamesPlayed)
        .Field("totalsquidkilled", state.totalsquidkilled)
        .Field("totalskeletonkilled", state.totalskeletonkilled)
        .Field("totalshieldkilled", state.totalshieldkilled)
        .Field("totalghoulkilled", state.totalghoulkilled)
        .Field("personalAds", state.personalAds)
        .Field("consentAsked", state.consentAsked)
        .Field("active_Trials_Run", state.active_Trials_Run)
        .Field("firstScore", state.firstScore)
        .Field("secondScore", state.secondScore)
        .Field("thirdScore", state.thirdScore);
}
}  // namespace

void WriteGameState(const engine::World& /*world*/, console::JsonWriter& json) {
    // With no GameManager the function writes no fields, not even nulls, so a reader must accept
    // their absence.
    if (const game::GameManager* state = game::GameManager::Instance) WriteGameManager(*state, json);
}

}  // namespace content
