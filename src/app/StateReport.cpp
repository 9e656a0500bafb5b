/*
 * Describes the running game as JSON fields, for a reader outside it. The one public function
 * looks up each part of the game in the world or through its shared instance and passes it, with
 * the same writer, to a helper that adds that part's fields. The helpers share no state, so their
 * order only sets the order of the output. A part that is not there mostly leaves its fields out
 * instead of writing zeros, so a missing key means "not here now".
 */
#include "app/StateReport.h"

#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "combat/CombatContact.h"
#include "combat/EnemyKinds.h"
#include "combat/PlayerSide.h"
#include "flow/Scene.h"
#include "flow/SceneManagement.h"
#include "platform/MobileServices.h"
#include "platform/Services.h"
#include "platform/adverts/LocalRewardedVideo.h"
#include "platform/console/JsonWriter.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Widget.h"
#include "platform/engine/World.h"
#include "presentation/AudioManager.h"
#include "spawning/Spawner.h"
#include "state/DailyVoyage.h"
#include "state/GameManager.h"
#include "store/MenuCharacter.h"
#include "store/Store.h"
#include "tutorial/TutorialGuide.h"

namespace app {

namespace {
// Keys repeat the member names letter for letter, odd spellings included. Whoever reads the output
// looks fields up by these strings, so renaming a member here need not, and should not lightly,
// rename its key.
void WriteGameManager(const game::GameManager& state, console::JsonWriter& json) {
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
        .Field("thirdScore", state.thirdScore)
        .Field("useBackupController", state.useBackupController);
    const game::PlayerSettings& settings = state.settings;
    json.Field("musicVolume", settings.musicVolume)
        .Field("effectsVolume", settings.effectsVolume)
        .Field("reduceMotion", settings.reduceMotion)
        .Field("largerText", settings.largerText);
    // Keyboard bindings come first, then the gamepad's. A title reading "Attack" gives "attackKey"
    // in the first round and "attackButton" in the second.
    for (const bool pad : {false, true}) {
        for (const engine::BoundAction action :
             {engine::BoundAction::Attack, engine::BoundAction::Parry, engine::BoundAction::Pause}) {
            std::string name(engine::ActionTitle(action));
            for (std::size_t index = 0; index < name.size(); ++index) {
                // The cast to unsigned char is needed because tolower is undefined for negative
                // values other than EOF, which a plain char can hold.
                name[index] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[index])));
            }
            json.Field(name + (pad ? "Button" : "Key"),
                       engine::KeyCode::ConsoleName(settings.keys.SlotValue(action, pad)));
        }
    }
}

// The voyage of the day: the day the loop has handed in (the one the menu offers),
// and in a run scene playing one, that voyage's day and seed.
void WriteDailyVoyage(const engine::World& world, const game::GameManager& state, console::JsonWriter& json) {
    json.Field("today", game::DailyVoyage::DayText(state.today));
    const std::optional<game::Scene> scene = game::SceneAt(world.activeSceneIndex());
    // A day that is set is not enough: outside a run scene, or in a scene the table does not know,
    // only "today" is written.
    if (state.dailyVoyageDay == 0 || !scene || !game::IsRunScene(*scene)) return;
    json.Field("dailyVoyage", game::DailyVoyage::DayText(state.dailyVoyageDay))
        .Field("dailyVoyageSeed", game::DailyVoyage::Seed(state.dailyVoyageDay));
}

// Goes by the tag, as the player's actions do, so an object counts as an enemy whatever components
// it has. An empty field gives an empty array, not a missing key.
void WriteEnemies(const engine::World& world, console::JsonWriter& json) {
    json.Key("enemies").BeginArray();
    world.VisitActive([&json](engine::GameObject& object) {
        if (game::EnemyKinds::ForTag(object.tag) == nullptr) return true;
        auto* staggerable = object.Get<game::Staggerable>();
        // A kind that cannot be staggered has no such member and reports false. The flag comes
        // back as a reference that could be written through; here it is only read.
        const bool blocked = staggerable != nullptr && staggerable->StaggerFlag();
        json.BeginObject()
            .Field("tag", object.tag)
            .Field("x", object.Position().x)
            .Field("blocked", blocked)
            .EndObject();
        return true;
    });
    json.EndArray();
}
// Which lesson of a tutorial scene is showing, where it stands and the move it waits for.
void WriteTutorialStep(const game::TutorialGuide& guide, console::JsonWriter& json) {
    // Indexed by the guide's phase, so the names must stand in the order of its values. A new
    // phase needs a name here too, or the lookup below runs past the end.
    constexpr std::array<const char*, 5> kPhases{"approaching", "answering", "explaining", "praising", "choosing"};
    json.Field("tutorialStep", guide.StepName())
        .Field("tutorialPhase", kPhases[static_cast<std::size_t>(guide.phase())]);
    const auto expected = guide.Expected();
    // No expected move gives "nothing". Whatever is not Attack reads as "parry", so a third kind
    // of move would need a case of its own.
    json.Field("tutorialExpects", !expected                                        ? "nothing"
                                  : *expected == game::TutorialGuide::Move::Attack ? "attack"
                                                                                   : "parry");
}

// The name of the one switched-on figure among `figures`, or empty.
template <std::size_t Count>
std::string ShownFigure(const std::array<engine::GameObject*, Count>& figures) {
    // Slots may be null and are skipped. Should several figures be on, the first in the array is
    // named.
    for (const engine::GameObject* figure : figures) {
        if (figure != nullptr && figure->activeSelf()) return figure->name;
    }
    return {};
}

// What the equipped pair looks like where it is shown: the menu's figures, the run's
// character and the weapon in its hand (objects are named after the catalogue), and
// the store's rack and position while the store is open.
void WriteEquipped(const engine::World& world, console::JsonWriter& json) {
    // Each of the three blocks stands alone: a scene without the object behind it lacks those
    // keys.
    if (const auto* menu = world.FindObjectOfType<game::MenuCharacter>()) {
        json.Field("menuCharNum", menu->charNum)
            .Field("menuWeaponNum", menu->weaponNum)
            .Field("menuCharacter", ShownFigure(menu->chars))
            .Field("menuWeapon", ShownFigure(menu->weapons));
    }
    if (const auto* spawner = world.FindObjectOfType<game::Spawner>()) {
        if (spawner->character != nullptr) json.Field("runCharacter", spawner->character->name);
        if (spawner->weapon != nullptr) {
            // Compares the weapon's direct parent with the character, so a weapon hung under some
            // deeper object of the character reads false.
            json.Field("runWeapon", spawner->weapon->name)
                .Field("runWeaponHeld", spawner->weapon->parent() == spawner->character);
        }
    }
    if (const auto* store = world.FindObjectOfType<game::Store>()) {
        json.Field("storeScreen", store->screenActive).Field("storeRackPosition", store->rackPosition);
    }
}

void WriteSound(const engine::World& world, console::JsonWriter& json) {
    json.Field("masterVolume", world.audio().MasterVolume());
    // How loud each channel of the sound table plays (its entry's volume times the
    // player's share), and the player's text size and key being chosen.
    json.Key("channelVolumes").BeginObject();
    // Without an audio manager the object is still opened and closed, so the key is there with
    // nothing in it. Sounds that have no source are left out.
    if (const game::AudioManager* audio = game::AudioManager::instance) {
        for (const game::Sound& sound : audio->sounds) {
            if (sound.source != nullptr) json.Field(sound.name, sound.source->volume);
        }
    }
    json.EndObject();
    json.Field("textScale", world.textScale()).Field("choosingKey", world.input().capturing());
    // The control the gamepad's or the keyboard's highlight is on, by name.
    const engine::Selectable* lit = world.Focused();
    // An empty string when nothing is highlighted, so the key is present either way.
    json.Field("lit", lit != nullptr ? lit->gameObject().name : std::string());
    json.Key("playing").BeginArray();
    if (const game::AudioManager* audio = game::AudioManager::instance) {
        for (const game::Sound& sound : audio->sounds) {
            // Lists names in the order of the sound table, not in the order the sounds began.
            if (sound.source != nullptr && sound.source->IsPlaying()) json.String(sound.name);
        }
    }
    json.EndArray();
}

// What the stand-in for the phone's game services was asked, for checks of the
// leaderboard and the rating prompt.
void WriteMobileServices(console::JsonWriter& json) {
    // The cast gives null both when no service is installed and when it is another kind than the
    // local one. Then neither count is written, which a reader can tell from a count of 0.
    const auto* local = dynamic_cast<const platform::LocalMobileServices*>(platform::Services::Installed().mobile);
    if (local == nullptr) return;
    int ratingPrompts = 0;
    int scoreReports = 0;
    for (const std::string& call : local->journal()) {
        if (call == "request rating prompt") ++ratingPrompts;
        // Searching backwards from position 0 tests only the start of the text. A journal of
        // "report 12", "request rating prompt" and "report 30" gives one prompt and two reports.
        if (call.rfind("report ", 0) == 0) ++scoreReports;
    }
    json.Field("ratingPrompts", ratingPrompts).Field("scoreReports", scoreReports);
}

// What the stand-in advert network holds: a video loaded (and whether its request
// asked for a non-personalised one), one on show, a request waiting.
void WriteAdverts(console::JsonWriter& json) {
    auto* network = dynamic_cast<platform::LocalRewardedVideoService*>(platform::Services::Installed().adverts);
    if (network == nullptr) return;
    // Taken once and kept as a value, so that the fields below all describe the same moment.
    const platform::LocalRewardedVideoService::Status status = network->CurrentStatus();
    const auto npa = status.loadedExtras.find("npa");
    // True only when the entry exists and is exactly "1"; a missing entry or any other text gives
    // false.
    json.Field("advertLoaded", status.loaded)
        .Field("advertNonPersonalised", npa != status.loadedExtras.end() && npa->second == "1")
        .Field("advertShowing", status.showing)
        .Field("advertRewarded", status.rewarded)
        .Field("advertSecondsLeft", status.secondsLeft)
        .Field("advertPending", status.pending)
        .Field("advertRequests", status.requests);
}
}  // namespace

// Writes bare fields with no object around them, so the caller must have opened one and closes it
// afterwards.
void WriteGameState(const engine::World& world, console::JsonWriter& json) {
    if (const game::GameManager* state = game::GameManager::Instance) {
        WriteGameManager(*state, json);
        WriteDailyVoyage(world, *state, json);
    }
    // Missing health means no player was found in the scene; a player with none left reports it as
    // a number.
    if (const auto* controller = world.FindObjectOfType<game::PlayerSide>()) {
        json.Field("health", controller->health)
            .Field("continues", controller->continues)
            .Field("gameEnded", controller->gameEnded);
    }
    if (const auto* spawner = world.FindObjectOfType<game::Spawner>()) {
        json.Field("time", spawner->time).Field("spawnTime", spawner->spawnTime);
    }
    if (const auto* guide = world.FindObjectOfType<game::TutorialGuide>()) WriteTutorialStep(*guide, json);
    // Found by the object's name, so renaming that object in a scene silently drops this field.
    if (const engine::GameObject* manager = world.Find("SceneManager")) {
        if (const auto* flow = manager->Get<game::SceneManagement>()) json.Field("respawning", flow->respawning);
    }
    // From here on nothing depends on the game manager being there.
    WriteEquipped(world, json);
    WriteEnemies(world, json);
    WriteSound(world, json);
    WriteMobileServices(json);
    WriteAdverts(json);
}

}  // namespace app
