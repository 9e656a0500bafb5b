#include "app/GameApp.h"

#include <optional>
#include <utility>

#include "app/AutoPlayer.h"
#include "app/Recorder.h"
#include "app/Recording.h"
#include "app/Replayer.h"
#include "app/Session.h"
#include "app/StateHash.h"
#include "app/StateReport.h"
#include "content/Scenes.h"
#include "flow/Scene.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/adverts/RewardedVideo.h"
#include "platform/engine/Renderer.h"
#include "state/DailyVoyage.h"
#include "state/GameManager.h"

namespace app {

namespace {
// A slow frame catches up by at most this many steps (0.1 s of play).
constexpr int kMostCatchUpSteps = 6;

void WriteWorldState(engine::World& world, console::JsonWriter& json) {
    const engine::Time& time = world.time();
    json.Field("scene", world.activeSceneIndex())
        .Field("timeScale", time.timeScale)
        .Field("frame", time.frameCount)
        .Field("gameTime", time.time)
        .Field("realTime", time.unscaledTime)
        .Field("stateHash", StateHashText(StateHash(world)));
    WriteGameState(world, json);
}
}  // namespace

// The last run shown inside the session, from its own recording.
struct GameApp::Watch {
    Recording recording;
    std::optional<ReplayShow> show;
};

GameApp::GameApp(backend::Backend& backend, engine::Clock& clock, platform::KeyValueStore& store,
                 engine::ScreenSize screen)
    : backend_(backend), clock_(clock), store_(store), world_(screen) {
    world_.SetAudioDevice(backend_.audio());
    const engine::WindowLayout window = backend_.Window();
    if (window.field.width == screen.width && window.field.height == screen.height) world_.SetWindow(window);
    backend_.NameKeys(world_.input());
    content::RegisterScenes(world_);
    ignoredTaps_.reserve(8);
}

GameApp::~GameApp() = default;

void GameApp::SetRecorder(Recorder* recorder) {
    recorder_ = recorder;
    world_.SetInputListener(recorder);
}

void GameApp::Start(int scene, ControllerChoice controller) {
    world_.LoadSceneNow(game::BuildIndex(game::Scene::MainMenu));
    if (game::GameManager::Instance != nullptr) {
        game::GameManager::Instance->useBackupController = controller == ControllerChoice::Backup;
    }
    if (scene != game::BuildIndex(game::Scene::MainMenu)) {
        world_.LoadScene(scene);
        RunFrame();
    }
}

void GameApp::Step() {
    if (autoPlayer_ != nullptr) autoPlayer_->BeforeFrame(world_);
    if (replayer_ != nullptr) replayer_->BeforeFrame(world_);
    // The day as the loop reads it, a replay's as it was recorded; the game reads no
    // clock of its own.
    if (game::GameManager* state = game::GameManager::Instance) {
        state->today = replayer_ != nullptr ? replayer_->Today(days_->Today()) : days_->Today();
    }
    world_.Step(engine::FixedStepper::kStep);
    // Between frames, like taps: what the advert network raised by now reaches its
    // handlers.
    platform::Services::Adverts().Pump(world_.time().unscaledTime);
    if (recorder_ != nullptr) recorder_->AfterFrame();
    if (replayer_ != nullptr) replayer_->AfterFrame(world_);
    WatchRuns();
}

// A run starts with the build of the game or trials scene (a retry builds it again)
// and ends when the game manager counts it, as the end panel opens.
void GameApp::WatchRuns() {
    if (world_.scenesBuilt() != scenesBuilt_) {
        scenesBuilt_ = world_.scenesBuilt();
        const auto scene = game::SceneAt(world_.activeSceneIndex());
        if (scene && game::IsRunScene(*scene)) runStartFrame_ = world_.time().frameCount + 1;
    }
    const game::GameManager* state = game::GameManager::Instance;
    if (state == nullptr) return;
    if (gamesPlayed_ >= 0 && state->gamesPlayed != gamesPlayed_ && runEnded_) runEnded_(runStartFrame_);
    gamesPlayed_ = state->gamesPlayed;
}

bool GameApp::StopsWatching(const engine::Input& input) {
    return input.KeyDown(engine::Key::Escape) || input.KeyDown(engine::Key::Backspace) ||
           input.KeyDown(engine::Key::GamepadB);
}

// A replay plays only what was recorded; the viewer can only stop it.
bool GameApp::ViewerWatching() {
    const bool open = backend_.PumpEvents(ignoredInput_) && !StopRequested();
    ignoredInput_.BeginFrame(ignoredTaps_);
    ignoredTaps_.clear();
    if (!open) closed_ = true;
    if (!open || StopsWatching(ignoredInput_)) stopped_ = true;
    return !stopped_;
}

bool GameApp::ShowStill() {
    if (!ViewerWatching()) return false;
    Draw();
    return true;
}

bool GameApp::RunFrame() {
    if (closed_ || StopRequested()) return false;
    if (watch_ != nullptr) {
        if (watch_->show->ShowFrame()) return true;
        EndWatch();
        // Closing the window (or a termination signal) while watching ends the session;
        // otherwise the rest of this frame is the session's own again.
        if (closed_ || StopRequested()) return false;
    }
    if (replayer_ != nullptr) {
        if (!ViewerWatching()) return false;
    } else if (!backend_.PumpEvents(world_.input())) {
        return false;
    }
    // A resized window changes the field's size in pixels, never its shape, and
    // what the scenery around it shows.
    world_.SetWindow(backend_.Window());
    const double seconds = clock_.NextFrameSeconds() * speed_;
    const int steps = stepper_.StepsDue(seconds, static_cast<int>(kMostCatchUpSteps * std::max(speed_, 1.0)));
    for (int step = 0; step < steps; ++step) {
        Step();
        if (replayer_ != nullptr && replayer_->Finished(world_)) break;
        if (watchRequested_) break;
    }
    Draw();
    if (watchRequested_) BeginWatch();
    return true;
}

void GameApp::OfferLastRun(std::function<bool(Recording&)> lastRun, std::function<void(const ReplayOutcome&)> watched) {
    lastRun_ = std::move(lastRun);
    watched_ = std::move(watched);
}

void GameApp::BeginWatch() {
    watchRequested_ = false;
    auto watch = std::make_unique<Watch>();
    if (!lastRun_(watch->recording)) return;
    watch->show.emplace(watch->recording, backend_, clock_, ReplayView{true, 1.0}, stopFlag_);
    watch_ = std::move(watch);
}

void GameApp::EndWatch() {
    const ReplayOutcome outcome = watch_->show->Outcome();
    watchedSeconds_ += watch_->show->shownSeconds();
    // The replay's world goes, and the session's gets back what was set aside.
    watch_.reset();
    if (outcome.closed) closed_ = true;
    // The window shows the replay's last frame: the session's next one is drawn whole.
    renderer_.Invalidate();
    if (watched_) watched_(outcome);
}

void GameApp::FinishWatching() {
    if (watch_ == nullptr) return;
    watch_->show->Leave();
    EndWatch();
}

engine::World& GameApp::world() { return watch_ != nullptr ? watch_->show->game().world() : world_; }

engine::Input& GameApp::input() { return watch_ != nullptr ? watch_->show->viewerInput() : world_.input(); }

double GameApp::Seconds() {
    return world_.time().unscaledTime + watchedSeconds_ + (watch_ != nullptr ? watch_->show->shownSeconds() : 0.0);
}

void GameApp::Draw() {
    if (engine::Renderer* renderer = backend_.renderer()) {
        // A frame that shows what the last one showed is neither drawn nor presented.
        const bool drew = renderer_.Draw(world_, *renderer, backend_.TakeLostFrame());
        if (drew) backend_.Present();
        backend_.FinishFrame(drew);
        drawnOnce_ = true;
    }
}

void GameApp::RunUntilClosed() {
    while (RunFrame()) {
    }
}

void GameApp::WatchLastRun() {
    // A replay shows the end panel as it was, offer included; it does not nest.
    if (replayer_ == nullptr && watch_ == nullptr && lastRun_) watchRequested_ = true;
}

std::string GameApp::ShareLastRun() {
    // A replay plays its taps on SHARE without writing anything anywhere.
    if (replayer_ != nullptr || watch_ != nullptr || !share_) return {};
    return share_();
}

bool GameApp::SaveScreenshot(const std::string& path, std::string& error) {
    if (watch_ != nullptr) return watch_->show->game().SaveScreenshot(path, error);
    // Before the first frame nothing is drawn yet: draw what the world holds now.
    if (engine::Renderer* renderer = backend_.renderer(); renderer != nullptr && !drawnOnce_) {
        renderer_.Draw(world_, *renderer, true);
        // Drawn for the picture only: the first frame still draws and presents it.
        renderer_.Invalidate();
        drawnOnce_ = true;
    }
    return backend_.SaveScreenshot(path, error);
}

void GameApp::WriteState(console::JsonWriter& json) {
    // While a replay shows, the state is the replay's, as everything else on show.
    json.Field("replayShowing", watch_ != nullptr);
    WriteWorldState(world(), json);
}

bool GameApp::WriteRecording(const std::string& path, std::uint64_t watchFrom, std::string& error) {
    if (recorder_ == nullptr) {
        error = "this session is not being recorded";
        return false;
    }
    std::string text;
    return recorder_->Compose(watchFrom, text, error) && WriteRecordingFile(path, text, error);
}

bool GameApp::StartRecording(const std::string& path, std::string& error) {
    if (recorder_ == nullptr) {
        error = "this session is not being recorded";
        return false;
    }
    if (!recordingPath_.empty()) {
        error = "a recording to " + recordingPath_ + " is already running; record stop ends it";
        return false;
    }
    recordingPath_ = path;
    recordingFrom_ = world_.time().frameCount + 1;
    return true;
}

bool GameApp::StopRecording(std::string& path, std::string& error) {
    if (recordingPath_.empty()) {
        error = "no recording is running; record start FILE begins one";
        return false;
    }
    path = recordingPath_;
    recordingPath_.clear();
    return WriteRecording(path, recordingFrom_, error);
}

void GameApp::AdvertAnswered(const std::string& answer) {
    if (recorder_ != nullptr) recorder_->AdvertAnswered(answer);
}

bool GameApp::SetDay(const std::string& day, std::string& shown, std::string& error) {
    const std::optional<int> parsed = game::DailyVoyage::ParseDay(day);
    if (!parsed) {
        error = "day needs a date from 1970-01-01 to 9999-12-31 as YYYY-MM-DD, got \"" + day + "\"";
        return false;
    }
    days_->Set(*parsed);
    shown = game::DailyVoyage::DayText(*parsed);
    return true;
}

void GameApp::FinishRecordings() {
    if (recordingPath_.empty()) return;
    std::string path;
    std::string error;
    if (!StopRecording(path, error)) platform::Log::Line(error);
}

}  // namespace app
