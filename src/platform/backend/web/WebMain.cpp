// Parry Pirate in a browser: the page's canvas, storage and tabs under the same game
// as the desktop's, one frame per animation frame of the page.

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/GameApp.h"
#include "app/Session.h"
#include "combat/PlayerSide.h"
#include "content/DeveloperTools.h"
#include "flow/Scene.h"
#include "flow/SceneManagement.h"
#include "platform/GameSettings.h"
#include "platform/backend/web/PageClock.h"
#include "platform/backend/web/PageHttp.h"
#include "platform/backend/web/PageLife.h"
#include "platform/backend/web/PageLinkOpener.h"
#include "platform/backend/web/PageRuns.h"
#include "platform/backend/web/WebBackend.h"
#include "platform/console/Console.h"
#include "platform/console/JsonWriter.h"
#include "platform/engine/Ui.h"
#include "platform/store/ProgressStore.h"
#include "state/GameManager.h"

namespace {

// Counts the presses each control took from the player, by its object's name (for
// the tests: two fingers at once press two buttons), and hands every key and press on
// to the session's recorder.
class PressTally final : public engine::InputListener {
public:
    void KeyWentDown(engine::Key key) override {
        if (next != nullptr) next->KeyWentDown(key);
    }
    void ControlPressed(const engine::Selectable& control) override {
        ++presses[control.gameObject().name];
        if (next != nullptr) next->ControlPressed(control);
    }
    void ControlPressedBetweenFrames(const engine::Selectable& control) override {
        ++presses[control.gameObject().name];
        if (next != nullptr) next->ControlPressedBetweenFrames(control);
    }

    std::map<std::string, int> presses;
    engine::InputListener* next = nullptr;
};

// Frames whose times are kept: two minutes' worth at the usual 60 a second.
constexpr std::size_t kFramesLogged = 7200;

// One frame's time on the page's clock: when it started (milliseconds since the page
// was opened), how long it ran, and whether a run was on (rather than a menu).
struct FrameMark {
    double start = 0.0;
    double milliseconds = 0.0;
    bool inRun = false;
};

// Everything the page's game stands on; made once and kept for the page's life. The
// services are the desktop's, wired in the same place (a session's); the adverts are
// the stand-in network's, handed out by the frame loop, since the page has no threads.
struct Page {
    explicit Page(std::uint64_t seed)
        : store(platform::OpenProgressStore({})),
          services(*store, seed, {&settings, &links, &http, {}}),
          game(backend, clock, *store, backend.ScreenSize()),
          console(game, replies) {}

    backend::WebBackend backend;
    backend::PageLife life;
    backend::PageClock clock;
    std::unique_ptr<platform::KeyValueStore> store;
    platform::GameSettings settings;
    backend::PageLinkOpener links;
    backend::PageHttpClient http;
    app::SessionServices services;
    app::GameApp game;
    std::ostringstream replies;
    console::Console console;
    PressTally tally;
    std::string answer;
    std::uint64_t seed = 0;
    std::unique_ptr<app::AutoPlayer> autoPlayer;
    // The session's recording, SHARE and WATCH LAST RUN, and the runs opened from files.
    std::unique_ptr<backend::PageRuns> runs;
    // The last frames' times (a ring; `frames` counts every frame after the first).
    std::vector<FrameMark> frameLog = std::vector<FrameMark>(kFramesLogged);
    std::size_t frames = 0;
    bool firstFrameRun = false;
    // The player left the page during a run that could not pause at once; asked
    // again each frame until it has.
    bool pauseWanted = false;
    // The pirate's health and the run's score as the last frame left them (health -1
    // outside a run), to feel the hits and kills by.
    int feltHealth = -1;
    int feltScore = 0;
};

Page* page = nullptr;

}  // namespace

// The page half of the hooks below, in WebMain.js.
extern "C" {
void ParryExposeHooks();
double ParryDevicePixelRatio();
double ParryCanvasLeft();
double ParryCanvasTop();
}

namespace {

game::SceneManagement* Screens() {
    engine::GameObject* manager = page->game.world().Find("SceneManager");
    return manager != nullptr ? manager->Get<game::SceneManagement>() : nullptr;
}

void PauseIfLeft() {
    if (!page->pauseWanted) return;
    game::SceneManagement* screens = Screens();
    page->pauseWanted = screens != nullptr && !screens->PauseOnLeave();
}

// The phone buzzes briefly at each kill and longer at each hit the pirate takes.
constexpr int kKillBuzzMilliseconds = 15;
constexpr int kHitBuzzMilliseconds = 40;

void BuzzOnHitsAndKills() {
    const game::GameManager* state = game::GameManager::Instance;
    const std::optional<game::Scene> scene = game::SceneAt(page->game.world().activeSceneIndex());
    const game::PlayerSide* side =
        scene && game::IsRunScene(*scene) ? page->game.world().FindObjectOfType<game::PlayerSide>() : nullptr;
    if (state == nullptr || side == nullptr) {
        page->feltHealth = -1;
        return;
    }
    if (page->feltHealth >= 0 && side->health < page->feltHealth) {
        page->life.Buzz(kHitBuzzMilliseconds);
    } else if (page->feltHealth >= 0 && state->score > page->feltScore) {
        page->life.Buzz(kKillBuzzMilliseconds);
    }
    page->feltHealth = side->health;
    page->feltScore = state->score;
}

bool InRunScene() {
    const std::optional<game::Scene> scene = game::SceneAt(page->game.world().activeSceneIndex());
    return scene && game::IsRunScene(*scene);
}

// A run in play keeps the screen on; a paused or ended run, and the menus, let it sleep.
bool RunInPlay() {
    const game::GameManager* state = game::GameManager::Instance;
    return state != nullptr && InRunScene() && state->playerAlive && !state->gamePaused;
}

void RunOneFrame() {
    const double start = emscripten_get_now();
    PauseIfLeft();
    page->runs->RunFrame();
    page->life.KeepScreenOn(RunInPlay());
    BuzzOnHitsAndKills();
    // The page's first frame builds the menu and is measured on its own (the time
    // to it); the frames' times are those after it.
    if (!page->firstFrameRun) {
        page->firstFrameRun = true;
        return;
    }
    page->frameLog[page->frames % kFramesLogged] = {start, emscripten_get_now() - start, InRunScene()};
    ++page->frames;
}

}  // namespace

// The page's test and tool hooks, which WebMain.js puts on the window.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* parry_console(const char* line) {
    page->replies.str({});
    page->console.Execute(line);
    page->answer = page->replies.str();
    return page->answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* parry_centre_of(const char* name) {
    console::JsonWriter json;
    json.BeginObject();
    engine::World& world = page->game.world();
    if (const engine::GameObject* object = world.Find(name)) {
        // Where it is drawn, anchors and all, in the canvas's pixels.
        const engine::Vec2 drawn = engine::CanvasViewFor(world).ToWindow(engine::WidgetMatrix(*object).Apply({}));
        const double ratio = ParryDevicePixelRatio();
        json.Field("x", ParryCanvasLeft() + drawn.x / ratio).Field("y", ParryCanvasTop() + drawn.y / ratio);
    }
    json.EndObject();
    page->answer = json.str();
    return page->answer.c_str();
}

// The frames' log, oldest first, and every clip's making, for the page's tools:
// {"frames": every frame after the first, "log": [[start, milliseconds, in a run], ...],
// "sounds": [{"name", "start", "milliseconds", "in": "idle", "tap" or "frame"}, ...]},
// times in milliseconds on the page's clock.
EMSCRIPTEN_KEEPALIVE const char* parry_frame_log() {
    console::JsonWriter json;
    json.BeginObject().Field("frames", page->frames).Key("log").BeginArray();
    const std::size_t kept = std::min(page->frames, kFramesLogged);
    for (std::size_t frame = page->frames - kept; frame < page->frames; ++frame) {
        const FrameMark& mark = page->frameLog[frame % kFramesLogged];
        json.BeginArray().Double(mark.start).Double(mark.milliseconds).Bool(mark.inRun).EndArray();
    }
    json.EndArray().Key("sounds").BeginArray();
    using MadeIn = backend::PageAudio::MadeIn;
    for (const backend::PageAudio::Making& making : page->backend.pageAudio().makings()) {
        json.BeginObject()
            .Field("name", making.clip->name)
            .Field("start", making.start)
            .Field("milliseconds", making.milliseconds)
            .Field("in", making.in == MadeIn::IdleTime   ? "idle"
                         : making.in == MadeIn::FirstTap ? "tap"
                                                         : "frame")
            .EndObject();
    }
    json.EndArray().EndObject();
    page->answer = json.str();
    return page->answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* parry_presses() {
    console::JsonWriter json;
    json.BeginObject();
    for (const auto& [name, count] : page->tally.presses) json.Field(name, count);
    json.EndObject();
    page->answer = json.str();
    return page->answer.c_str();
}

// The page was hidden (PageLife.js calls this at once, frames or not): a run in play
// pauses, now or as soon as it can.
EMSCRIPTEN_KEEPALIVE void parry_page_left() {
    page->pauseWanted = true;
    PauseIfLeft();
}

EMSCRIPTEN_KEEPALIVE void parry_autoplay(double skill) {
    page->autoPlayer = std::make_unique<app::AutoPlayer>(skill, page->seed);
    page->game.SetAutoPlayer(page->autoPlayer.get());
}

}  // extern "C"

namespace {
#ifndef PARRY_PIRATE_VERSION
#define PARRY_PIRATE_VERSION "dev"
#endif

// The session is recorded from its start as a desktop session is, so that a run ended
// in the page plays back on the desktop (and the other way round): the same version,
// and the page's starting point. Before the game starts.
void StartRecording() {
    app::SessionStart start;
    start.seed = page->seed;
    start.screen = page->backend.ScreenSize();
    start.adverts = page->settings.adverts;
    page->runs = std::make_unique<backend::PageRuns>(
        page->backend, page->game, app::StartingPoint(PARRY_PIRATE_VERSION, start, *page->store), PARRY_PIRATE_VERSION);
    page->services.OfferReplays(&page->game);
    page->tally.next = &page->runs->recorder();
}
}  // namespace

int main() {
    const auto seed = static_cast<std::uint64_t>(emscripten_get_now() * 1000.0) ^
                      (static_cast<std::uint64_t>(emscripten_random() * 4294967296.0) << 20);
    page = new Page(seed);
    page->seed = seed;
    content::SetDeveloperTools(false);
    StartRecording();
    page->game.world().SetInputListener(&page->tally);
    page->game.Start(0);
    ParryExposeHooks();
    // The browser calls a frame at its own pace (its display's rate); main returns
    // and the page keeps everything it made.
    emscripten_set_main_loop(RunOneFrame, 0, false);
    return 0;
}
