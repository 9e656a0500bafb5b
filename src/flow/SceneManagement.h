#pragma once

#include <string>
#include <vector>

#include "flow/Scene.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sequence.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Selectable;
class Slider;
class Text;
class Toggle;
struct LoadOperation;
struct ShapeRecipe;
}  // namespace engine

namespace game {

class PlayerSide;
class Spawner;

// Drives the screens of one scene and the passage to the next. Every scene with
// screens has one, on the object named "SceneManager"; the same class serves them
// all and looks at the active scene's build index to know what the scene needs:
// the main menu's screens and settings, the run's displays, pause and countdown,
// the head-start offer, and what follows the player's death. Every reference but
// `player` is wired by the scene's content; a scene wires only what it has.
class SceneManagement final : public engine::Behaviour {
public:
    engine::GameObject* playerController = nullptr;
    engine::GameObject* leaderBoard = nullptr;
    engine::GameObject* pauseMenu = nullptr;
    engine::GameObject* pauseMenuButtons = nullptr;
    engine::GameObject* tutorialScreen = nullptr;
    engine::GameObject* tutorialScreen_UI = nullptr;
    engine::GameObject* menuCharacters = nullptr;
    engine::GameObject* storeScreen = nullptr;
    engine::GameObject* storeScreen_UI = nullptr;
    engine::GameObject* deathPanel = nullptr;  // carries its own animation controller
    engine::GameObject* deathPanelButtons = nullptr;
    engine::Text* deathPanelButton_GoldText = nullptr;
    engine::GameObject* payButton = nullptr;  // its button's picture shows the free continue
    engine::GameObject* endPanelButtons = nullptr;
    // Where SHARE wrote the run, on a panel of its own (only where the game keeps runs
    // to share).
    engine::GameObject* sharePanel = nullptr;
    engine::Text* shareNote = nullptr;
    engine::GameObject* inGame_UI = nullptr;
    engine::GameObject* MainMenu_UI = nullptr;
    engine::GameObject* creditsPanel = nullptr;
    engine::GameObject* ceditsScreen_UI = nullptr;
    engine::Text* tut_HighScore = nullptr;
    engine::Text* tut_EpicScore = nullptr;
    engine::GameObject* newEpicRunText = nullptr;
    engine::Text* highScoreDisplay = nullptr;
    int highScore = 0;
    engine::Text* scoreDisplay = nullptr;
    engine::Text* end_score_Display = nullptr;
    engine::GameObject* newBestDisplay = nullptr;
    engine::Text* countdownText = nullptr;
    engine::GameObject* player = nullptr;  // the character, found by its tag on the first frame
    engine::Toggle* tutMarkers = nullptr;
    engine::Text* goldDisplay = nullptr;
    engine::Text* goldGainedDisplay = nullptr;
    // The mute toggle: the main menu's in the menu, the pause overlay's in a run. On
    // means muted.
    engine::Toggle* soundToggle = nullptr;
    // A death is being shown or a continue is counting down; stays true once the run
    // has ended. Keeps the death watch from starting a second death sequence.
    bool respawning = false;
    int localScore = 0;  // the last score written to `scoreDisplay`
    engine::Button* pauseButton = nullptr;
    engine::Button* resumeButton = nullptr;  // RESUME on the pause overlay
    engine::GameObject* HeadStartPanel_UI = nullptr;
    engine::GameObject* croc = nullptr;  // carries its own animation controller ("CrocIsUp")
    engine::GameObject* spawner = nullptr;
    // The pay button's picture while the run's free continue is still there.
    const engine::ShapeRecipe* goldButton2 = nullptr;
    // Its picture when a continue costs more gold than is held.
    const engine::ShapeRecipe* unaffordableButton = nullptr;
    engine::GameObject* trialsMode = nullptr;
    engine::Text* AllScoresText = nullptr;
    engine::Text* AverageScoreText = nullptr;
    float averageScore = 0.0f;
    int tutorialComplete = 0;  // copy of the stored "tutorialComplete"

    // The screen shown while a scene loads in the background, with its bar. Only
    // scenes that start background loads have them.
    engine::GameObject* loadingScreen = nullptr;
    engine::Slider* loadingBar = nullptr;
    // The main menu's settings panel (sound, tutorial markers, developer tools).
    engine::GameObject* settingsPanel = nullptr;
    // The options' toggle of the older controller (`PlayCharacterBackupScript`).
    engine::Toggle* backupControllerToggle = nullptr;

    // The voyage of the day. On the menu: the day that DAILY VOYAGE offers, kept to
    // the loop's day. In the game scene: which day's voyage the run is (empty for an
    // ordinary run), and at its end whether it was the day's official voyage.
    engine::Text* dailyVoyageDate = nullptr;
    engine::Text* dailyVoyageNote = nullptr;
    engine::Text* dailyVoyageResult = nullptr;
    // The kills since launch when this daily run started, so that its end knows its own.
    int dailyKillsAtStart = 0;

    // --- scene changes ------------------------------------------------------------
    // The play button: the first tutorial on the very first play, the game after
    // that; a "tutorialComplete" other than 0 or 1 leads nowhere.
    void SelectScreen();
    void Play();
    void OpenTutorial();
    void OpenTutorial2();
    void PlayTrialsMode();
    // DAILY VOYAGE: a run in the game scene on the day's seed, whatever the session's
    // seed; its day is the loop's day as it is pressed.
    void PlayDailyVoyage();
    // Immediate loads. They leave the time scale alone: the scene they open sets it.
    void Retry();
    // The end panel's replay of the run just ended (the game offers it when it keeps
    // recordings); the game comes back at the main menu afterwards.
    void WatchLastRun();
    // The end panel's SHARE: the run just ended written to a file to send on, and
    // `shareNote` shown with where it went.
    void ShareLastRun();
    void BackToMainMenu();
    void BackToMainMenu2();

    // --- main-menu screens -----------------------------------------------------------
    void ItemStore();
    void Credits();
    void OpenTutorialScreen();
    void BackToMenu();
    void LeaderBoard();
    void CloseLeaderBoard();
    void OpenSettings();
    void CloseSettings();

    // --- settings and progress -------------------------------------------------------
    void TutorialToggle();
    void SoundToggle();
    void ResetHighScore();
    void Give100Gold();
    // The options' choice of the older controller for the runs of this launch.
    void BackupControllerToggle();

    // --- the run ---------------------------------------------------------------------
    void PauseMenu();
    void closePauseMenu();
    void SoundTogglePauseMenu();
    void HeadStart();
    // The player left the game (another app, a locked screen, another tab): a run in
    // play pauses as its pause button would, and a countdown back into it stops with
    // the overlay open again, so that play resumes only through RESUME. True once
    // nothing is left to pause (paused, dead, or no run); false while the run cannot
    // pause yet (its pause button is still away, as during the head-start offer): ask
    // again in a later frame.
    bool PauseOnLeave();

    // --- death, continue and the end of a run ----------------------------------------
    // Switches off everything on the player's line, one ray cast at a time, nearest
    // to the right edge first.
    void ClearEnemies();
    void PayGoldToContinue();
    // Back into the run after a watched rewarded advert, with the pause overlay open.
    void PauseMenu2();
    void WatchAdToContinue();
    void DoNotContinue();
    // The end of a trial: the summary over the pause overlay's backdrop, with the
    // three scores and their average brought to the nearest whole number.
    void DoNotContinueTrials();

    // Timed sequences, each started by the operations above and run under this one.
    engine::Sequence PlayAsync();
    engine::Sequence TutorialAsync();
    engine::Sequence Tutorial2Async();
    engine::Sequence PlayTrialsModeAsync();
    engine::Sequence Unpause();         // "3", "2", "1", "GO" on real time
    engine::Sequence Headstart();       // the head-start offer, on game time
    engine::Sequence ShowDeathPanel();  // on real time
    engine::Sequence PayGoldToCont();   // "3", "2", "1", "Go" on real time

    // Where the clearing ray starts, which way it runs and how far.
    static constexpr engine::Vec2 kClearOrigin{3.9f, -0.5f};
    static constexpr engine::Vec2 kClearDirection{-1.0f, 0.0f};
    static constexpr float kClearLength = 20.0f;

    // The loading bar's fill for a load's progress: 0.9 is a scene ready to replace
    // the current one.
    static float LoadingFraction(float progress);

    // The references the scene must wire, by field name, that
    // are missing. Content checks this when it builds a scene.
    std::vector<const char*> MissingReferences(Scene scene) const;

protected:
    // Creation, by scene: the menu restores the time scale and its music and shows the
    // tutorial-marker setting; the game scene starts its music, clears the run's
    // pause and best flags and offers the head start to players with 30 or more.
    void OnCreate() override;
    // First frame: the character by its tag, and the stored high score.
    void OnFirstEnable() override;
    // Every frame: the keys that go back (in a run they pause and resume); the gold
    // and score displays; then the death watch.
    void OnFrame() override;

private:
    PlayerSide& Controller() const;
    Spawner& TheSpawner() const;
    bool InRunScene() const;
    void ShowContinuePrice();
    void RevivePlayer();
    void SetDeadPose(bool dead);
    void OpenPauseOverlay();
    engine::Sequence LoadInBackground(Scene scene);
    // "3", "2", "1", half a second of real time each, then `go` shown.
    engine::Sequence CountDown(const char* go);
    bool InScene(Scene scene) const;
    void StartLoad(const char* kind, engine::Sequence load);
    // Presses `control` for a key, only where a finger could press it: false otherwise.
    bool PressByKey(engine::Selectable& control);
    // The keys' way back: see BackKeys.h.
    void GoBack(bool inRun);
    void StartDailyRun();
    void EndDailyRun();
    void ShowDailyDate();

    int dateShown_ = -1;  // the day `dailyVoyageDate` shows
    // The gold as `goldDisplay` shows it, written out again only when the gold changed.
    int goldWritten_ = 0;
    std::string goldText_;

    std::vector<engine::GameObject*> clearedScratch_;  // reused by ClearEnemies
    // The countdown back into play last started, `Unpause` or `PayGoldToCont`.
    engine::SequenceId countdown_;
    // How the pay button looks when a continue costs gold, as the scene made it.
    const engine::ShapeRecipe* paidButtonRecipe_ = nullptr;
    engine::Color paidPriceColor_ = engine::Color::White();
};

}  // namespace game
