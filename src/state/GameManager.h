#pragma once

#include <cstdint>
#include <optional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Sequence.h"
#include "state/PlayerSettings.h"

namespace engine {
class GameObject;
}
namespace platform {
class KeyValueStore;
}

namespace game {

// The game state: gold, the run's score and flags, the high scores, the equipped
// character and weapon, the long-term counters behind the store's tasks, the
// enemies' base speed and the trials scores. It lives on an object of the main menu,
// survives every scene load, and is reached by everyone through `Instance`; its
// fields are read and written directly. Every change of a stored quantity is
// written to its key by whoever makes the change.
class GameManager final : public engine::Behaviour {
public:
    // The surviving manager; set once by the first one created.
    static GameManager* Instance;

    // From this high score on, a run opens with the head-start offer (and the spawner
    // waits for it before its first release).
    static constexpr int kHeadStartHighScore = 30;

    int tutorialMarkersenabled = 1;
    int enemiesKilled = 0;
    // Kills per kind since launch (never stored); they decide the tutorial markers.
    int basic_Killed = 0;
    int shield_Killed = 0;
    int projectile_1_Killed = 0;
    int projectile_2_Killed = 0;
    int meat_Killed = 0;
    int shark_Killed = 0;
    bool playerAlive = true;
    int active_Char_Num = 0;
    int active_Weap_Num = 0;
    bool newBestScore = false;
    int startGold = 0;
    int gold = 0;
    // Percent chance that a killed enemy drops gold: a roll in 0..99 below it drops.
    int goldChance = 59;
    int goldGained = 0;
    bool gamePaused = false;
    // Enemy speed in world units per second; each enemy copies it when switched on.
    float baseMovementSpeed = 0.0f;
    float fatigue = 0.0f;
    int score = 0;
    int highScore = 0;
    int epic_highScore = 0;
    bool epic_run = true;

private:
    float screenWidth = 0.0f;
    float screenHeight = 0.0f;

public:
    // 1.8 divided by the screen's height-to-width ratio.
    float speedModifier = 0.0f;

private:
    float aspect = 0.0f;

public:
    int gamesPlayed = 0;
    int totalsquidkilled = 0;
    int totalskeletonkilled = 0;
    int totalshieldkilled = 0;
    int totalghoulkilled = 0;
    int personalAds = 0;
    int consentAsked = 0;
    // The consent panel of this manager's scene; set by the scene's content.
    engine::GameObject* consentPanel = nullptr;
    int active_Trials_Run = 0;
    int firstScore = 0;
    int secondScore = 0;
    int thirdScore = 0;
    // The run scenes give the player the older controller (`PlayCharacterBackupScript`)
    // instead of `PlayerController`. Chosen in the options or on the command line,
    // for this launch only.
    bool useBackupController = false;
    // The player's volumes, motion, text size and keys, loaded with the progress;
    // the survivor gives the keys and text size to the world at creation.
    PlayerSettings settings;
    // The day as the frame loop reads it (UTC, YYYYMMDD), handed in before every frame;
    // 0 until the first. The menu's DAILY VOYAGE offers this day's voyage.
    int today = 0;
    // The day whose voyage the run scene plays, taken from `today` when the voyage (or
    // a retry of it) starts and kept for the whole run, across midnight too; 0 for an
    // ordinary run.
    int dailyVoyageDay = 0;

    // Marks the player as dead; the player controller calls it every frame while its
    // health is 0 or less.
    void PlayerDead();

    // The press movement of an on-screen button: down by `drop` along the button's
    // own vertical axis, 0.1 s of real time, back up by `drop`. The caller starts it
    // under its own object. Real time, so it also runs while the game is stopped.
    engine::Sequence ButtonDrop(engine::GameObject* button, float drop);

protected:
    // Creation: reads the saved progress, takes the screen's shape, shows the consent
    // panel on a fresh install, keeps the first manager across loads (a later one
    // destroys itself at the end of the frame) and initialises the mobile services
    // once per process.
    void OnCreate() override;
    // Every frame: completed tasks are written to their flags.
    void OnFrame() override;
    void OnDestroy() override;

private:
    void LoadSavedProgress(bool reportOddValues);
    void TakeScreenShape();
    void CheckTasks();

    // The tasks whose flag the check has written to `tasksStore_`, one bit each by
    // their place in the catalogue, while the store's count of changes stays at
    // `tasksStoreChanges_`: no value has changed since, so those flags still hold 1.
    const platform::KeyValueStore* tasksStore_ = nullptr;
    std::optional<std::uint64_t> tasksStoreChanges_;
    std::uint32_t tasksWritten_ = 0;
};

}  // namespace game
