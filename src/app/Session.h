#pragma once

#include <csignal>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Recording.h"
#include "platform/MobileServices.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/adverts/LocalRewardedVideo.h"

namespace backend {
class Backend;
}
namespace engine {
class Clock;
class Input;
}  // namespace engine
namespace platform {
class HttpClient;
class KeyValueStore;
class LinkOpener;
struct GameSettings;
}  // namespace platform

namespace app {

class GameApp;

// What every session of a process shares: the settings file's values, the ways out
// to the desktop (or the page) and the network, and how the stand-in advert network's
// events reach the game. Without `advertThread` the frame loop hands them out itself,
// each in the frame its time comes (the page, headless and offscreen runs, replays);
// with it, each session's events go through a thread it makes, as a phone's
// advertising package raises them (a desktop window: the frame after, or later when
// that thread falls behind).
struct Surroundings {
    const platform::GameSettings* settings = nullptr;
    platform::LinkOpener* links = nullptr;
    platform::HttpClient* http = nullptr;
    std::function<std::unique_ptr<platform::AdvertEventThread>()> advertThread;
};

// What one session of play stands on, installed for as long as it lives: the store,
// the game's random stream and the cosmetic one, both from the session's seed, fresh
// local mobile services and a stand-in advert network of its own on a stream drawn
// from the same seed. The desktop's sessions and replays and the page's game are all
// wired here; a replay builds it from the recording.
class SessionServices final {
public:
    SessionServices(platform::KeyValueStore& store, std::uint64_t seed, const Surroundings& surroundings);
    ~SessionServices();
    SessionServices(const SessionServices&) = delete;
    SessionServices& operator=(const SessionServices&) = delete;

    // Who plays the last run again when the end panel asks.
    void OfferReplays(platform::RunReplays* replays);

    platform::LocalRewardedVideoService& adverts() { return adverts_; }

private:
    platform::Random gameRandom_;
    platform::Random cosmeticRandom_;
    platform::LocalMobileServices mobile_;
    platform::LocalRewardedVideoService adverts_;
    platform::ServiceSet installed_;
    platform::ServiceSet previous_;
};

// What a recording needs to start a session again exactly as it started: the
// random seed, the screen, the scene, the controller, the developer tools, the bot's
// skill, the advert network's pace, the --set values and every saved value that the
// store holds now.
struct SessionStart {
    std::uint64_t seed = 0;
    engine::ScreenSize screen;
    int scene = 0;
    ControllerChoice controller = ControllerChoice::Main;
    bool developer = false;
    std::optional<double> autoplay;
    platform::AdvertSettings adverts;
    std::vector<std::pair<std::string, int>> setValues;
};
Recording StartingPoint(std::string version, const SessionStart& start, const platform::KeyValueStore& store);

// How a replay is shown: not at all (as fast as it can), or frame by frame (in the
// window, or to a console session) at this many times the normal pace, from the
// recording's watch frame on.
struct ReplayView {
    bool shown = false;
    double speed = 1.0;
};

struct ReplayOutcome {
    bool matched = false;
    bool stopped = false;    // the viewer closed the window or pressed Escape, or a signal came
    bool closed = false;     // ...and it was the close (or a termination signal)
    std::string resultLine;  // one JSON object: {"replay":{...}}
};

// A recording played on `backend` from its own copy of the starting values, in a
// store of its own: the player's saved progress is never read or written. It builds a
// world of its own; a world already there (the session the player watches it from)
// keeps its game objects, its one-of-a-kind managers and its sounds set aside (looping
// ones start again afterwards) and finds the volume as it left it.
// `stopFlag`, once set (by a signal handler), ends it as closing the window does.
class ReplayShow final {
public:
    ReplayShow(const Recording& recording, backend::Backend& backend, engine::Clock& clock, ReplayView view,
               const volatile std::sig_atomic_t* stopFlag = nullptr);
    ~ReplayShow();
    ReplayShow(const ReplayShow&) = delete;
    ReplayShow& operator=(const ReplayShow&) = delete;

    // A shown replay's next frame: the first goes as fast as it can to the watch frame,
    // then one frame at pace, and at the end the last frame is held for a moment.
    // False once it is over (played and held, or stopped by Escape, the window's
    // close or the stop flag), with nothing more shown.
    bool ShowFrame();
    // An unshown replay: every frame, as fast as it goes, until the end or the stop flag.
    void PlayThrough();
    // The session it is shown in ends first: it stops where it is.
    void Leave();
    ReplayOutcome Outcome();

    // The world on show and its frame loop; the keys a viewer presses (only Escape
    // does something: it stops watching).
    GameApp& game();
    engine::Input& viewerInput();
    // Seconds shown to the viewer so far at pace, the hold included (not the run up to
    // the watch frame).
    double shownSeconds() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// Plays a recording through to its end with ReplayShow, shown or not.
ReplayOutcome PlayRecording(const Recording& recording, backend::Backend& backend, engine::Clock& clock,
                            ReplayView view, const volatile std::sig_atomic_t* stopFlag = nullptr);

}  // namespace app
