#pragma once

#include <csignal>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DayClock.h"
#include "platform/Services.h"
#include "platform/backend/Backend.h"
#include "platform/console/Console.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace platform {
class KeyValueStore;
}

namespace app {

class AutoPlayer;
class Recorder;
class Replayer;
struct Recording;
struct ReplayOutcome;

// The running game: one world on a backend, the frame loop, and the face the
// automation console drives. A window and a headless run step the world alike, one
// fixed step at a time, so that any session can be recorded and replayed.
//
// WATCH LAST RUN shows the replay inside the session: its world stands still, set
// aside, while the replay's takes the frames, the drawing and what the console sees,
// and comes back as it was (on the end panel) when the replay ends or Escape stops it.
class GameApp final : public console::ConsoleHost, public platform::RunReplays {
public:
    GameApp(backend::Backend& backend, engine::Clock& clock, platform::KeyValueStore& store, engine::ScreenSize screen);
    ~GameApp() override;

    // Builds the main menu (which creates the objects that outlive scenes) and, when
    // another scene is asked for, moves on to it as the game would.
    // `controller` chooses the player controller of the run scenes.
    void Start(int scene, ControllerChoice controller = ControllerChoice::Main);
    // Runs frames until the window is closed (or the stop flag is set).
    void RunUntilClosed();
    // A flag that, once set (by a signal handler), ends the frames as closing the
    // window does.
    void SetStopFlag(const volatile std::sig_atomic_t* flag) { stopFlag_ = flag; }
    // Whether that flag has been set.
    bool StopRequested() const { return stopFlag_ != nullptr && *stopFlag_ != 0; }

    // Who plays and who listens; set before `Start`, each nullptr for nobody.
    // The built-in player takes the keys before every step.
    void SetAutoPlayer(AutoPlayer* player) { autoPlayer_ = player; }
    // The recorder hears every step's input and hashes the state after it.
    void SetRecorder(Recorder* recorder);
    // The replayer feeds every step's input; the player's own keys and taps are
    // ignored (Escape stops a replay in a window).
    void SetReplayer(Replayer* replayer) { replayer_ = replayer; }
    // Called with the frame an ended run started in, once the end panel shows.
    void OnRunEnded(std::function<void(std::uint64_t runStartFrame)> handler) { runEnded_ = std::move(handler); }
    // Where the day handed to the game comes from; the machine's date unless set.
    // It must outlive this game.
    void SetDayClock(DayClock* days) { days_ = days != nullptr ? days : &ownDays_; }
    // WATCH LAST RUN: `lastRun` gives the recording to show (false, with the reason in
    // the log, when there is none that can be played: the end panel stays); `watched`
    // hears how each replay went once it is over. Without them the offer does nothing.
    void OfferLastRun(std::function<bool(Recording& recording)> lastRun,
                      std::function<void(const ReplayOutcome& outcome)> watched);
    // SHARE: `share` writes the last ended run out and says where (or why not), in the
    // words the end panel shows. Without it, and in a replay, SHARE writes nothing.
    void OfferSharing(std::function<std::string()> share) { share_ = std::move(share); }
    // Replays in a window: this many steps for each frame's worth of real time.
    void SetSpeed(double stepsPerFrameTime) { speed_ = stepsPerFrameTime; }

    // One fixed step of the world, with nothing drawn and no events read.
    void Step();
    // Shows the last frame again, for a viewer at the end of a replay; false once
    // they close the window or press Escape.
    bool ShowStill();
    // Reads the window's events for a viewer of a replay, drawing nothing: false once
    // they close the window or press Escape, or a termination signal came.
    bool ViewerWatching();
    // The keys that stop a viewer watching a replay: the ways back of every screen,
    // Escape, Backspace and a gamepad's B (which a replay's viewer never parries with).
    static bool StopsWatching(const engine::Input& input);
    // Whether Escape or the window's close ended a replay early, and whether it was
    // the close (or a termination signal).
    bool stopped() const { return stopped_; }
    bool closed() const { return closed_; }
    // What a viewer of a replay presses: only Escape does anything (it stops watching).
    engine::Input& viewerInput() { return ignoredInput_; }

    // The end panel's offer: once this frame's step is done, the last run is shown.
    void WatchLastRun() override;
    // The end panel's SHARE, in the session's own world; the note to show.
    std::string ShareLastRun() override;
    // A replay still showing when the session ends stops where it is (and is heard as
    // stopped).
    void FinishWatching();

    // The world on show: the session's own, or the replay's while one is showing.
    engine::World& world() override;
    engine::Input& input() override;
    bool ReplayShowing() const override { return watch_ != nullptr; }
    double Seconds() override;
    // One whole frame: events, the steps that are due, drawing (or the replay's frame
    // while one is showing). False once the window closed.
    bool RunFrame() override;
    bool SaveScreenshot(const std::string& path, std::string& error) override;
    void WriteState(console::JsonWriter& json) override;
    platform::KeyValueStore& store() override { return store_; }
    bool StartRecording(const std::string& path, std::string& error) override;
    bool StopRecording(std::string& path, std::string& error) override;
    void AdvertAnswered(const std::string& answer) override;
    bool SetDay(const std::string& day, std::string& shown, std::string& error) override;

    // Writes the whole session so far as a recording to `path`, to be watched from
    // `watchFrom`.
    bool WriteRecording(const std::string& path, std::uint64_t watchFrom, std::string& error);
    // A console recording still open when the session ends is written then.
    void FinishRecordings();

private:
    struct Watch;

    void Draw();
    void WatchRuns();
    void BeginWatch();
    void EndWatch();

    backend::Backend& backend_;
    engine::Clock& clock_;
    platform::KeyValueStore& store_;
    engine::World world_;
    engine::SceneRenderer renderer_;
    engine::FixedStepper stepper_;
    double speed_ = 1.0;
    DayClock ownDays_;
    DayClock* days_ = &ownDays_;
    AutoPlayer* autoPlayer_ = nullptr;
    Recorder* recorder_ = nullptr;
    Replayer* replayer_ = nullptr;
    engine::Input ignoredInput_;
    std::vector<engine::Input::Tap> ignoredTaps_;
    bool stopped_ = false;
    bool closed_ = false;
    bool watchRequested_ = false;

    // Runs: where the latest started, and the game manager's count of ended runs.
    std::function<void(std::uint64_t)> runEnded_;
    std::uint64_t scenesBuilt_ = 0;
    std::uint64_t runStartFrame_ = 1;
    int gamesPlayed_ = -1;

    // An open console recording: its file and the frame it is watched from.
    std::string recordingPath_;
    std::uint64_t recordingFrom_ = 0;
    const volatile std::sig_atomic_t* stopFlag_ = nullptr;
    bool drawnOnce_ = false;

    // WATCH LAST RUN: where the run comes from and who hears how it went; the replay
    // showing (after the world, so that it is gone first: it gives the world back what
    // it set aside); the seconds the replays shown so far took.
    std::function<bool(Recording&)> lastRun_;
    std::function<void(const ReplayOutcome&)> watched_;
    std::function<std::string()> share_;
    std::unique_ptr<Watch> watch_;
    double watchedSeconds_ = 0.0;
};

}  // namespace app
