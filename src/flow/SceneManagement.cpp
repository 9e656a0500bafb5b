#include "flow/SceneManagement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/PlayerSide.h"
#include "flow/BackKeys.h"
#include "flow/PlayerOptions.h"
#include "flow/TrialsMode.h"
#include "platform/Log.h"
#include "platform/MobileServices.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"
#include "player/PlayerController.h"
#include "presentation/AudioManager.h"
#include "spawning/Spawner.h"
#include "state/DailyVoyage.h"
#include "state/GameManager.h"
#include "state/Saturating.h"
#include "state/StoredKeys.h"

namespace game {

namespace {
// Price of a continue, and of the head start, in gold.
constexpr int kContinuePrice = 100;
constexpr int kHeadStartPrice = 100;
// What the head start buys.
constexpr int kHeadStartPoints = 30;
constexpr int kHeadStartClockTicks = 30;
constexpr float kHeadStartSpawnTime = 1.25f;
constexpr float kHeadStartSpeedFactor = 5.0f;
// Each step of both countdowns, in real seconds.
constexpr double kCountdownStep = 0.5;
// A load's progress reaches this when the scene is ready to replace the current one.
constexpr float kLoadReadyProgress = 0.9f;
// The ratings prompt is asked for from this ended run on.
constexpr int kRatingFromGamesPlayed = 5;

AudioManager& Audio() { return *AudioManager::instance; }
GameManager& State() { return *GameManager::Instance; }
platform::KeyValueStore& Store() { return platform::Services::Store(); }

// Every kill since launch, of every kind.
int KillsSinceLaunch(const GameManager& state) {
    return state.basic_Killed + state.shield_Killed + state.projectile_1_Killed + state.projectile_2_Killed +
           state.meat_Killed + state.shark_Killed;
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}

void Write(engine::Text* display, const std::string& text) {
    if (display != nullptr) display->text = text;
}

void ShowText(engine::Text* display, bool shown) {
    if (display != nullptr) display->gameObject().SetActive(shown);
}
}  // namespace

float SceneManagement::LoadingFraction(float progress) { return std::clamp(progress / kLoadReadyProgress, 0.0f, 1.0f); }

PlayerSide& SceneManagement::Controller() const { return *playerController->Get<PlayerSide>(); }

Spawner& SceneManagement::TheSpawner() const { return *spawner->Get<Spawner>(); }

bool SceneManagement::InScene(Scene scene) const { return world().activeSceneIndex() == BuildIndex(scene); }

bool SceneManagement::InRunScene() const {
    const std::optional<Scene> scene = SceneAt(world().activeSceneIndex());
    return scene && IsRunScene(*scene);
}

// --- engine steps ------------------------------------------------------------------------

void SceneManagement::OnCreate() {
    if (InScene(Scene::MainMenu)) {
        // A run may have been left with time stopped (paused, or after a death).
        world().SetTimeScale(1.0);
        // Every channel at the player's volumes from the start, played yet or not.
        Audio().ApplyVolumes();
        Audio().Play("MenuMusic");
        Audio().Stop("GameMusic");
        tutMarkers->SetIsOnWithoutNotify(State().tutorialMarkersenabled == 1);
        if (backupControllerToggle != nullptr) {
            backupControllerToggle->SetIsOnWithoutNotify(State().useBackupController);
        }
        ShowDailyDate();
        // The menu was built before the game manager gave the world the player's
        // keys: the texts that name them are named again.
        if (settingsPanel != nullptr) {
            if (auto* options = settingsPanel->Get<PlayerOptions>(); options != nullptr && options->keysChanged) {
                options->keysChanged();
            }
        }
    } else if (InScene(Scene::Game)) {
        StartDailyRun();
        Audio().Play("GameMusic");
        Audio().Stop("MenuMusic");
        State().newBestScore = false;
        State().gamePaused = false;
        if (State().highScore >= GameManager::kHeadStartHighScore) StartSequence("Headstart", Headstart());
    } else if (InScene(Scene::Trials)) {
        // A run left from the pause overlay would otherwise leave the next trial's
        // player unable to act until a pause and resume.
        State().gamePaused = false;
    }
    // The mute setting outlives scenes in the master volume; each scene's toggle
    // shows it as it stands ("on" is muted) without acting on it.
    if (soundToggle != nullptr) soundToggle->SetIsOnWithoutNotify(world().audio().MasterVolume() == 0.0f);
    if (payButton != nullptr) {
        if (const auto* button = payButton->Get<engine::Button>()) paidButtonRecipe_ = button->recipe;
    }
    if (deathPanelButton_GoldText != nullptr) paidPriceColor_ = deathPanelButton_GoldText->color;
}

void SceneManagement::OnFirstEnable() {
    player = world().FindWithTag("Player");
    highScore = Store().Read(StoredKeys::kHighScore);
    if (InScene(Scene::Game)) highScoreDisplay->text = std::to_string(highScore);
}

void SceneManagement::OnFrame() {
    GameManager& state = State();
    const bool inRun = InRunScene();

    if (const std::optional<Scene> scene = SceneAt(world().activeSceneIndex());
        scene && BackAsked(world().input(), *scene)) {
        GoBack(inRun);
    }

    // The display gets the gold's text every frame; the text is made only when the
    // gold changed.
    if (goldText_.empty() || state.gold != goldWritten_) {
        goldText_ = std::to_string(state.gold);
        goldWritten_ = state.gold;
    }
    if (goldDisplay != nullptr && goldDisplay->text != goldText_) goldDisplay->text = goldText_;
    if (InScene(Scene::MainMenu)) ShowDailyDate();
    if (inRun && localScore < state.score) {
        localScore = state.score;
        Write(scoreDisplay, std::to_string(state.score));
    }

    // The death watch.
    if (inRun && !state.playerAlive && !respawning) {
        respawning = true;
        Audio().Stop("GameMusic");
        StartSequence("ShowDeathPanel", ShowDeathPanel());
    }
}

// --- the voyage of the day -----------------------------------------------------------------

// The run's random stream starts again from the day's seed, before anything of the
// scene draws from it, so that every copy of the game meets the same enemies.
void SceneManagement::StartDailyRun() {
    const GameManager& state = State();
    if (state.dailyVoyageDay == 0) {
        ShowText(dailyVoyageNote, false);
        return;
    }
    platform::Services::GameRandom() = platform::Random(DailyVoyage::Seed(state.dailyVoyageDay));
    dailyKillsAtStart = KillsSinceLaunch(state);
    Write(dailyVoyageNote, "DAILY VOYAGE " + DailyVoyage::DayText(state.dailyVoyageDay));
}

// A finished daily voyage goes into the day's record under the run's own day, which
// midnight does not change.
void SceneManagement::EndDailyRun() {
    const GameManager& state = State();
    if (state.dailyVoyageDay == 0) {
        ShowText(dailyVoyageResult, false);
        return;
    }
    const int kills = std::max(0, KillsSinceLaunch(state) - dailyKillsAtStart);
    const DailyVoyage::Finished finished =
        DailyVoyage::RecordFinished(Store(), state.dailyVoyageDay, state.score, kills);
    const std::string day = DailyVoyage::DayText(state.dailyVoyageDay);
    Write(dailyVoyageResult, finished.official
                                 ? "OFFICIAL VOYAGE OF " + day
                                 : "PRACTICE - THE DAY'S OFFICIAL: " + std::to_string(finished.record.score));
    ShowText(dailyVoyageResult, true);
}

void SceneManagement::ShowDailyDate() {
    const int today = State().today;
    if (dailyVoyageDate == nullptr || today == dateShown_) return;
    dateShown_ = today;
    // Before the loop's first frame no day has been handed in yet.
    dailyVoyageDate->text = today != 0 ? DailyVoyage::DayText(today) : std::string();
}

bool SceneManagement::PressByKey(engine::Selectable& control) {
    return engine::ReachableAtItsCentre(world(), control) && world().Press(control);
}

void SceneManagement::GoBack(bool inRun) {
    // Each way back works exactly when a tap on it would, so never through a screen
    // drawn over it, such as an advert whose reward has opened the pause overlay
    // underneath. In a run it is the pause button, and RESUME while the overlay shows.
    if (inRun && (PressByKey(*pauseButton) || (resumeButton != nullptr && PressByKey(*resumeButton)))) return;
    if (engine::Selectable* back = engine::WayBack(world())) world().Press(*back);
}

// --- scene changes -------------------------------------------------------------------------

void SceneManagement::SelectScreen() {
    tutorialComplete = Store().Read(StoredKeys::kTutorialComplete, 0);
    if (tutorialComplete == 1) {
        Play();
    } else if (tutorialComplete == 0) {
        OpenTutorial();
        // Marked as done when the tutorial is asked for, so leaving it early still
        // lets the next press start a run.
        tutorialComplete = 1;
        Store().Write(StoredKeys::kTutorialComplete, 1);
    }
}

void SceneManagement::StartLoad(const char* kind, engine::Sequence load) {
    Audio().Play("Click");
    StartSequence(kind, std::move(load));
}

void SceneManagement::Play() {
    State().dailyVoyageDay = 0;
    StartLoad("PlayAsync", PlayAsync());
}
void SceneManagement::OpenTutorial() {
    State().dailyVoyageDay = 0;
    StartLoad("TutorialAsync", TutorialAsync());
}
void SceneManagement::OpenTutorial2() {
    State().dailyVoyageDay = 0;
    StartLoad("Tutorial2Async", Tutorial2Async());
}
void SceneManagement::PlayDailyVoyage() {
    // Without a day from the loop there is no voyage to offer.
    if (DailyVoyage::DayText(State().today) == "?") return;
    State().dailyVoyageDay = State().today;
    StartLoad("PlayAsync", PlayAsync());
}
void SceneManagement::PlayTrialsMode() {
    State().dailyVoyageDay = 0;
    // The next run of a trial reloads the trials scene from within it; coming from
    // anywhere else, or after the third run, a new trial begins.
    if (!InScene(Scene::Trials) || State().active_Trials_Run >= TrialsMode::kRuns) {
        TrialsMode::StartNewTrial();
    }
    StartLoad("PlayTrialsModeAsync", PlayTrialsModeAsync());
}

engine::Sequence SceneManagement::PlayAsync() { return LoadInBackground(Scene::Game); }
engine::Sequence SceneManagement::TutorialAsync() { return LoadInBackground(Scene::Tutorial); }
engine::Sequence SceneManagement::Tutorial2Async() { return LoadInBackground(Scene::Tutorial2); }
engine::Sequence SceneManagement::PlayTrialsModeAsync() { return LoadInBackground(Scene::Trials); }

engine::Sequence SceneManagement::LoadInBackground(Scene scene) {
    // The loaded scene replaces this one, which ends this sequence with it.
    const engine::LoadOperation& load = world().LoadSceneAsync(BuildIndex(scene));
    SetShown(loadingScreen, true);
    while (!load.isDone) {
        if (loadingBar != nullptr) loadingBar->value = LoadingFraction(load.progress);
        co_await engine::NextFrame();
    }
}

void SceneManagement::Retry() {
    // Another try at the voyage of the day as it is now: after midnight, the new day's.
    GameManager& state = State();
    if (state.dailyVoyageDay != 0 && DailyVoyage::DayText(state.today) != "?") state.dailyVoyageDay = state.today;
    world().LoadScene(BuildIndex(Scene::Game));
}
void SceneManagement::WatchLastRun() {
    if (platform::RunReplays* replays = platform::Services::Replays()) replays->WatchLastRun();
}
void SceneManagement::ShareLastRun() {
    platform::RunReplays* replays = platform::Services::Replays();
    if (replays == nullptr || shareNote == nullptr) return;
    const std::string note = replays->ShareLastRun();
    if (note.empty()) return;
    Write(shareNote, note);
    SetShown(sharePanel, true);
}
void SceneManagement::BackToMainMenu() { world().LoadScene(BuildIndex(Scene::MainMenu)); }
void SceneManagement::BackToMainMenu2() { world().LoadScene(BuildIndex(Scene::MainMenu)); }

// --- main-menu screens ---------------------------------------------------------------------

void SceneManagement::ItemStore() {
    Audio().Play("Click");
    MainMenu_UI->SetActive(false);
    storeScreen->SetActive(true);
    storeScreen_UI->SetActive(true);
    menuCharacters->SetActive(false);
}

void SceneManagement::Credits() {
    Audio().Play("Click");
    creditsPanel->SetActive(true);
    MainMenu_UI->SetActive(false);
    ceditsScreen_UI->SetActive(true);
    menuCharacters->SetActive(false);
}

void SceneManagement::OpenTutorialScreen() {
    Audio().Play("Click");
    menuCharacters->SetActive(false);
    tutorialScreen->SetActive(true);
    MainMenu_UI->SetActive(false);
    tutorialScreen_UI->SetActive(true);
    tut_HighScore->text = "HIGH SCORE " + std::to_string(State().highScore);
    tut_EpicScore->text = "EPIC SCORE " + std::to_string(State().epic_highScore);
}

void SceneManagement::BackToMenu() {
    Audio().Play("Click");
    MainMenu_UI->SetActive(true);
    tutorialScreen_UI->SetActive(false);
    ceditsScreen_UI->SetActive(false);
    creditsPanel->SetActive(false);
    tutorialScreen->SetActive(false);
    storeScreen->SetActive(false);
    storeScreen_UI->SetActive(false);
    menuCharacters->SetActive(true);
}

void SceneManagement::LeaderBoard() { leaderBoard->SetActive(true); }
void SceneManagement::CloseLeaderBoard() { leaderBoard->SetActive(false); }

void SceneManagement::OpenSettings() {
    Audio().Play("Click");
    // The controller may have been chosen on the command line after this menu was built.
    if (backupControllerToggle != nullptr) {
        backupControllerToggle->SetIsOnWithoutNotify(State().useBackupController);
    }
    settingsPanel->SetActive(true);
}

void SceneManagement::CloseSettings() {
    Audio().Play("Click");
    settingsPanel->SetActive(false);
}

// --- settings and progress -----------------------------------------------------------------

void SceneManagement::TutorialToggle() {
    GameManager& state = State();
    if (tutMarkers->isOn()) {
        state.tutorialMarkersenabled = 1;
        Store().Write(StoredKeys::kTutorialMarkersOn, 1);
        // Every kind shows its marker again for its next few enemies. Sharks keep theirs.
        state.basic_Killed = 0;
        state.shield_Killed = 0;
        state.projectile_1_Killed = 0;
        state.projectile_2_Killed = 0;
        state.meat_Killed = 0;
    } else {
        state.tutorialMarkersenabled = 0;
        Store().Write(StoredKeys::kTutorialMarkersOn, 0);
    }
}

void SceneManagement::SoundToggle() {
    if (soundToggle->isOn()) {
        world().audio().SetMasterVolume(0.0f);
        Audio().Stop("MenuMusic");
    } else {
        world().audio().SetMasterVolume(1.0f);
        Audio().Play("MenuMusic");
    }
}

void SceneManagement::ResetHighScore() {
    GameManager& state = State();
    state.highScore = 0;
    Store().Write(StoredKeys::kHighScore, 0);
    state.epic_highScore = 0;
    Store().Write(StoredKeys::kEpicHighScore, 0);
}

void SceneManagement::Give100Gold() {
    GameManager& state = State();
    state.gold = SaturatingAdd(state.gold, 100);
    Store().Write(StoredKeys::kGold, state.gold);
}

void SceneManagement::BackupControllerToggle() { State().useBackupController = backupControllerToggle->isOn(); }

// --- pause, countdown and head start -------------------------------------------------------

void SceneManagement::PauseMenu() {
    if (!State().playerAlive) return;
    // A countdown back into play, after a pause or a continue, gives way to the pause:
    // its "GO" would otherwise set the game running under the overlay. A continue is
    // over once its countdown is.
    if (world().sequences().IsRunning(countdown_)) {
        StopSequence(countdown_);
        countdownText->text.clear();
        respawning = false;
    }
    OpenPauseOverlay();
}

void SceneManagement::OpenPauseOverlay() {
    State().gamePaused = true;
    pauseMenu->SetActive(true);
    inGame_UI->SetActive(false);
    pauseMenuButtons->SetActive(true);
    pauseButton->interactable = false;
    // The music plays on under the overlay.
    world().SetTimeScale(0.0);
}

void SceneManagement::closePauseMenu() {
    pauseMenu->SetActive(false);
    pauseMenuButtons->SetActive(false);
    inGame_UI->SetActive(true);
    if (player != nullptr) {
        if (auto* sprite = player->Get<engine::Sprite>()) sprite->SetVisible(true);
    }
    // The countdown can be paused again.
    pauseButton->interactable = true;
    countdown_ = StartSequence("Unpause", Unpause());
}

bool SceneManagement::PauseOnLeave() {
    if (!InRunScene() || pauseButton == nullptr || resumeButton == nullptr) return true;
    const GameManager& state = State();
    // A countdown back into play gives way to the pause button, as it does to a tap.
    const bool countingDown = world().sequences().IsRunning(countdown_);
    if (!state.playerAlive || (state.gamePaused && !countingDown)) return true;
    return world().PressBetweenFrames(*pauseButton);
}

engine::Sequence SceneManagement::CountDown(const char* go) {
    for (const char* step : {"3", "2", "1"}) {
        countdownText->text = step;
        co_await engine::WaitRealSeconds(kCountdownStep);
    }
    countdownText->text = go;
}

engine::Sequence SceneManagement::Unpause() {
    Audio().Stop("MenuMusic");
    co_await CountDown("GO");
    State().gamePaused = false;
    world().SetTimeScale(1.0);
    co_await engine::WaitRealSeconds(kCountdownStep);
    countdownText->text.clear();
    Audio().Play("GameMusic");
}

void SceneManagement::SoundTogglePauseMenu() {
    if (soundToggle->isOn()) {
        platform::Log::Line("Sound Off");
        world().audio().SetMasterVolume(0.0f);
        Audio().Stop("GameMusic");
    } else {
        platform::Log::Line("Sound On");
        world().audio().SetMasterVolume(1.0f);
        Audio().Play("GameMusic");
    }
}

engine::Sequence SceneManagement::Headstart() {
    engine::Animator* crocAnimator = croc->Get<engine::Animator>();
    // The pause button sleeps while the offer is up: a tap on it does nothing.
    pauseButton->SetEnabled(false);
    croc->SetActive(true);
    crocAnimator->SetBool("CrocIsUp", true);
    HeadStartPanel_UI->SetActive(true);
    co_await engine::WaitSeconds(2.5);
    HeadStartPanel_UI->SetActive(false);
    pauseButton->SetEnabled(true);
    crocAnimator->SetBool("CrocIsUp", false);
    co_await engine::WaitSeconds(0.65);
    croc->SetActive(false);
}

void SceneManagement::HeadStart() {
    GameManager& state = State();
    if (state.gold < kHeadStartPrice) return;
    state.gold = SaturatingAdd(state.gold, -kHeadStartPrice);
    Store().Write(StoredKeys::kGold, state.gold);
    state.score = SaturatingAdd(state.score, kHeadStartPoints);
    Spawner& pace = TheSpawner();
    pace.time += kHeadStartClockTicks;
    pace.spawnTime = kHeadStartSpawnTime;
    state.baseMovementSpeed = state.speedModifier * kHeadStartSpeedFactor;
    HeadStartPanel_UI->SetActive(false);
}

// --- death, continue and the end of a run ----------------------------------------------------

engine::Sequence SceneManagement::ShowDeathPanel() {
    co_await engine::WaitRealSeconds(0.5);
    deathPanel->SetActive(true);
    inGame_UI->SetActive(false);
    ClearEnemies();
    co_await engine::WaitRealSeconds(1.5);
    deathPanelButtons->SetActive(true);
    ShowContinuePrice();
    if (InScene(Scene::Trials)) trialsMode->Get<TrialsMode>()->RunEnded();
}

namespace {
constexpr engine::Color kUnaffordablePrice = engine::Color::Bytes(120, 110, 100);
}

void SceneManagement::ShowContinuePrice() {
    // The trials scene's death panel offers no continue: a trial's run ends at its
    // first death, when its score is recorded.
    if (payButton == nullptr) return;
    auto* button = payButton->Get<engine::Button>();
    if (Controller().continues == 1) {
        button->recipe = goldButton2;
        deathPanelButton_GoldText->text = "Free";
        deathPanelButton_GoldText->color = engine::Color::White();
    } else if (!InScene(Scene::Trials)) {
        // A later death of the same run costs gold: the button looks paid again, or
        // greyed out when the gold held cannot pay (pressing it still does nothing).
        const bool affordable = GameManager::Instance->gold >= kContinuePrice || unaffordableButton == nullptr;
        button->recipe = affordable ? paidButtonRecipe_ : unaffordableButton;
        deathPanelButton_GoldText->color = affordable ? paidPriceColor_ : kUnaffordablePrice;
        deathPanelButton_GoldText->text = std::to_string(kContinuePrice);
    }
}

void SceneManagement::ClearEnemies() {
    // Switching an object off may switch something back on (its own switch-off step,
    // or a pool refilling itself). A cast that meets an object already cleared here
    // carries on from just beyond it, and the number of casts is bounded, so the
    // loop always ends.
    constexpr float kStepPast = 1e-4f;
    clearedScratch_.clear();
    const std::size_t maxCasts = 2 * world().colliders().size() + 2;
    engine::Vec2 origin = kClearOrigin;
    float remaining = kClearLength;
    for (std::size_t cast = 0; cast < maxCasts && remaining > 0.0f; ++cast) {
        const auto hit = world().RayCast(origin, kClearDirection, remaining);
        if (!hit) return;
        engine::GameObject* object = hit->object;
        if (std::find(clearedScratch_.begin(), clearedScratch_.end(), object) == clearedScratch_.end()) {
            clearedScratch_.push_back(object);
            object->SetActive(false);
            continue;
        }
        // Beyond the far (left) side of the object's box, along the ray.
        const float farSide = hit->collider->WorldBounds().min.x - kStepPast;
        const float travelled = origin.x - farSide;
        origin.x = farSide;
        remaining -= travelled;
    }
}

void SceneManagement::RevivePlayer() {
    SetShown(deathPanelButtons, false);
    SetShown(player, true);
    Controller().health = 1;
}

void SceneManagement::PayGoldToContinue() {
    GameManager& state = State();
    PlayerSide& controller = Controller();
    if (controller.continues == 0 && state.gold >= kContinuePrice) {
        state.epic_run = false;
        StartSequence("ButtonDrop", state.ButtonDrop(payButton, 0.06f));
        RevivePlayer();
        state.playerAlive = true;
        state.gold = SaturatingAdd(state.gold, -kContinuePrice);
        Store().Write(StoredKeys::kGold, state.gold);
        countdown_ = StartSequence("PayGoldToCont", PayGoldToCont());
    } else if (controller.continues == 1) {
        // The run's free continue: no gold, and the run stays epic.
        StartSequence("ButtonDrop", state.ButtonDrop(payButton, 0.06f));
        RevivePlayer();
        controller.continues = 0;
        state.playerAlive = true;
        countdown_ = StartSequence("PayGoldToCont", PayGoldToCont());
    }
}

void SceneManagement::WatchAdToContinue() {
    GameManager& state = State();
    state.epic_run = false;
    RevivePlayer();
    state.playerAlive = true;
    countdown_ = StartSequence("PayGoldToCont", PayGoldToCont());
}

void SceneManagement::SetDeadPose(bool dead) {
    // The older controller has no death pose to undo.
    auto* controller = playerController->Get<PlayerController>();
    if (controller == nullptr) return;
    for (engine::Animator* animator : {controller->anim, controller->handAnim, controller->weaponAnim}) {
        if (animator != nullptr) animator->SetBool("IsDead", dead);
    }
}

engine::Sequence SceneManagement::PayGoldToCont() {
    SetDeadPose(false);
    SetShown(inGame_UI, true);
    SetShown(deathPanel, false);
    co_await CountDown("Go");
    world().SetTimeScale(1.0);
    co_await engine::WaitRealSeconds(kCountdownStep);
    countdownText->text.clear();
    Audio().Stop("MenuMusic");
    Audio().Play("GameMusic");
    respawning = false;
}

void SceneManagement::PauseMenu2() {
    GameManager& state = State();
    state.epic_run = false;
    SetShown(deathPanel, false);
    SetShown(deathPanelButtons, false);
    SetShown(player, true);
    Controller().health = 1;
    state.playerAlive = true;
    SetDeadPose(false);
    Audio().Play("MenuMusic");
    respawning = false;
    OpenPauseOverlay();
}

void SceneManagement::DoNotContinue() {
    GameManager& state = State();
    SetShown(deathPanelButtons, false);
    Controller().gameEnded = true;
    if (auto* panelAnimator = deathPanel->Get<engine::Animator>()) panelAnimator->SetTrigger("EndGame");
    SetShown(endPanelButtons, true);
    state.goldGained = state.gold - state.startGold;
    Write(goldGainedDisplay, "+ " + std::to_string(state.goldGained));
    if (InScene(Scene::Game)) {
        Write(end_score_Display, std::to_string(state.score));
        Write(highScoreDisplay, std::to_string(state.highScore));
        if (state.newBestScore) {
            SetShown(state.epic_run ? newEpicRunText : newBestDisplay, true);
        } else {
            SetShown(newBestDisplay, false);
        }
    }
    state.gamesPlayed = SaturatingAdd(state.gamesPlayed, 1);
    Store().Write(StoredKeys::kGamesPlayed, state.gamesPlayed);
    if (InScene(Scene::Game)) EndDailyRun();

    // The package decides whether a rating may be asked for now; the game asks from
    // its fifth ended run on.
    platform::MobileServices& services = platform::Services::Mobile();
    const bool disabled = services.RatingRequestsDisabled();
    const bool mayAsk = services.CanRequestRating();
    if (mayAsk && !disabled && state.gamesPlayed >= kRatingFromGamesPlayed) services.RequestRatingPrompt();
}

void SceneManagement::DoNotContinueTrials() {
    GameManager& state = State();
    SetShown(deathPanel, false);
    SetShown(pauseMenu, true);
    SetShown(deathPanelButtons, false);
    Controller().gameEnded = true;
    SetShown(endPanelButtons, true);
    state.goldGained = state.gold - state.startGold;
    Write(goldGainedDisplay, "+ " + std::to_string(state.goldGained));
    Write(AllScoresText, "Run 1: " + std::to_string(state.firstScore) + "\nRun 2: " +
                             std::to_string(state.secondScore) + "\nRun 3: " + std::to_string(state.thirdScore));
    averageScore = static_cast<float>(state.firstScore + state.secondScore + state.thirdScore) / 3.0f;
    Write(AverageScoreText, "Average Score: " + std::to_string(std::lround(averageScore)));
    state.gamesPlayed = SaturatingAdd(state.gamesPlayed, 1);
    Store().Write(StoredKeys::kGamesPlayed, state.gamesPlayed);
}

}  // namespace game

namespace game {

std::vector<const char*> SceneManagement::MissingReferences(Scene scene) const {
    std::vector<const char*> missing;
    auto need = [&missing](const void* reference, const char* name) {
        if (reference == nullptr) missing.push_back(name);
    };
    switch (scene) {
        case Scene::MainMenu:
            need(leaderBoard, "leaderBoard");
            need(tutorialScreen, "tutorialScreen");
            need(tutorialScreen_UI, "tutorialScreen_UI");
            need(menuCharacters, "menuCharacters");
            need(storeScreen, "storeScreen");
            need(storeScreen_UI, "storeScreen_UI");
            need(MainMenu_UI, "MainMenu_UI");
            need(creditsPanel, "creditsPanel");
            need(ceditsScreen_UI, "ceditsScreen_UI");
            need(tut_HighScore, "tut_HighScore");
            need(tut_EpicScore, "tut_EpicScore");
            need(tutMarkers, "tutMarkers");
            need(goldDisplay, "goldDisplay");
            need(soundToggle, "soundToggle");
            need(loadingScreen, "loadingScreen");
            need(loadingBar, "loadingBar");
            need(settingsPanel, "settingsPanel");
            break;
        case Scene::Game:
        case Scene::Trials:
            need(playerController, "playerController");
            if (playerController != nullptr)
                need(playerController->Get<PlayerSide>(), "playerController's player controller");
            need(pauseMenu, "pauseMenu");
            need(pauseMenuButtons, "pauseMenuButtons");
            need(deathPanel, "deathPanel");
            need(deathPanelButtons, "deathPanelButtons");
            need(endPanelButtons, "endPanelButtons");
            need(inGame_UI, "inGame_UI");
            need(scoreDisplay, "scoreDisplay");
            need(countdownText, "countdownText");
            need(goldDisplay, "goldDisplay");
            need(goldGainedDisplay, "goldGainedDisplay");
            need(soundToggle, "soundToggle");
            need(pauseButton, "pauseButton");
            need(spawner, "spawner");
            if (spawner != nullptr) need(spawner->Get<Spawner>(), "spawner's Spawner");
            if (scene == Scene::Trials) {
                need(trialsMode, "trialsMode");
                if (trialsMode != nullptr) need(trialsMode->Get<TrialsMode>(), "trialsMode's TrialsMode");
                need(AllScoresText, "AllScoresText");
                need(AverageScoreText, "AverageScoreText");
                break;
            }
            if (deathPanel != nullptr) need(deathPanel->Get<engine::Animator>(), "deathPanel's Animator");
            need(deathPanelButton_GoldText, "deathPanelButton_GoldText");
            need(payButton, "payButton");
            if (payButton != nullptr) need(payButton->Get<engine::Button>(), "payButton's Button");
            need(newEpicRunText, "newEpicRunText");
            need(highScoreDisplay, "highScoreDisplay");
            need(end_score_Display, "end_score_Display");
            need(newBestDisplay, "newBestDisplay");
            need(HeadStartPanel_UI, "HeadStartPanel_UI");
            need(croc, "croc");
            if (croc != nullptr) need(croc->Get<engine::Animator>(), "croc's Animator");
            need(goldButton2, "goldButton2");
            break;
        default: break;
    }
    return missing;
}

}  // namespace game
