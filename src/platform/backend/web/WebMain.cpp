// Parry Pirate in a browser: the page's canvas, storage and tabs under the same game
// as the desktop's, one frame per animation frame of the page.

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/GameApp.h"
#include "app/Session.h"
#include "content/DeveloperTools.h"
#include "platform/GameSettings.h"
#include "platform/backend/web/PageHttp.h"
#include "platform/backend/web/WebBackend.h"
#include "platform/console/Console.h"
#include "platform/console/JsonWriter.h"
#include "platform/engine/Ui.h"
#include "platform/store/ProgressStore.h"

namespace {

constexpr std::size_t kFramesMeasured = 3600;  // a minute's worth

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
    backend::PageClock clock;
    std::unique_ptr<platform::KeyValueStore> store;
    platform::GameSettings settings;
    backend::PageLinkOpener links;
    backend::PageHttpClient http;
    app::SessionServices services;
    app::GameApp game;
    std::ostringstream replies;
    console::Console console;
    std::string answer;
    std::uint64_t seed = 0;
    std::unique_ptr<app::AutoPlayer> autoPlayer;
    // How long the last frames took to run, and the time from each one's start to the
    // next one's, milliseconds (rings).
    std::vector<double> frameMilliseconds = std::vector<double>(kFramesMeasured, 0.0);
    std::vector<double> intervalMilliseconds = std::vector<double>(kFramesMeasured, 0.0);
    std::size_t frames = 0;
    double lastStart = 0.0;
    bool firstFrameRun = false;
};

Page* page = nullptr;

void RunOneFrame() {
    const double start = emscripten_get_now();
    page->game.RunFrame();
    // The page's first frame builds the menu and is measured on its own (the time
    // to it); the frames' times are those after it.
    if (!page->firstFrameRun) {
        page->firstFrameRun = true;
        page->lastStart = start;
        return;
    }
    const std::size_t slot = page->frames % kFramesMeasured;
    page->frameMilliseconds[slot] = emscripten_get_now() - start;
    page->intervalMilliseconds[slot] = page->lastStart > 0.0 ? start - page->lastStart : 0.0;
    page->lastStart = start;
    ++page->frames;
}

// The page's test and tool hooks: window.parryConsole(line) runs one console
// command and gives its reply; window.parryCentreOf(name) gives where the named
// control's middle is on the page (CSS pixels, JSON); window.parryFrameTimes(restart)
// the last frames' times (and, asked to restart, forgets them); window.parryAutoplay
// (skill) hands the keys to the built-in player, skill 0 to 1.
EM_JS(void, ParryExposeHooks, (), {
    window.parryConsole = (line) => Module.ccall("parry_console", "string", ["string"], [line]);
    window.parryCentreOf = (name) => JSON.parse(Module.ccall("parry_centre_of", "string", ["string"], [name]));
    window.parryFrameTimes = (restart) =>
        JSON.parse(Module.ccall("parry_frame_times", "string", ["number"], [restart ? 1 : 0]));
    window.parryAutoplay = (skill) => Module.ccall("parry_autoplay", null, ["number"], [skill]);
});

EM_JS(double, ParryDevicePixelRatio, (), { return window.devicePixelRatio || 1; });
EM_JS(double, ParryCanvasLeft, (), { return document.getElementById("field").getBoundingClientRect().left; });
EM_JS(double, ParryCanvasTop, (), { return document.getElementById("field").getBoundingClientRect().top; });

}  // namespace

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
        const engine::Vec2 onField = engine::CanvasViewFor(world).ToWindow(object->Position());
        const engine::Viewport field = page->backend.field();
        const double ratio = ParryDevicePixelRatio();
        json.Field("x", ParryCanvasLeft() + (onField.x + static_cast<float>(field.x)) / ratio)
            .Field("y", ParryCanvasTop() + (onField.y + static_cast<float>(field.y)) / ratio);
    }
    json.EndObject();
    page->answer = json.str();
    return page->answer.c_str();
}

namespace {
// The median, 95th percentile and worst of the first `count` measures, into `json`.
void Spread(console::JsonWriter& json, std::string_view name, const std::vector<double>& measures, std::size_t count) {
    std::vector<double> sorted(measures.begin(), measures.begin() + static_cast<std::ptrdiff_t>(count));
    std::sort(sorted.begin(), sorted.end());
    json.Key(name).BeginObject();
    if (!sorted.empty()) {
        json.Field("medianMs", sorted[sorted.size() / 2])
            .Field("p95Ms", sorted[sorted.size() * 95 / 100])
            .Field("worstMs", sorted.back());
    }
    json.EndObject();
}
}  // namespace

EMSCRIPTEN_KEEPALIVE const char* parry_frame_times(int restart) {
    const std::size_t count = std::min(page->frames, kFramesMeasured);
    console::JsonWriter json;
    json.BeginObject().Field("frames", static_cast<double>(count));
    Spread(json, "run", page->frameMilliseconds, count);
    Spread(json, "interval", page->intervalMilliseconds, count);
    json.EndObject();
    page->answer = json.str();
    if (restart != 0) page->frames = 0;
    return page->answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void parry_autoplay(double skill) {
    page->autoPlayer = std::make_unique<app::AutoPlayer>(skill, page->seed);
    page->game.SetAutoPlayer(page->autoPlayer.get());
}

}  // extern "C"

int main() {
    const auto seed = static_cast<std::uint64_t>(emscripten_get_now() * 1000.0) ^
                      (static_cast<std::uint64_t>(emscripten_random() * 4294967296.0) << 20);
    page = new Page(seed);
    page->seed = seed;
    content::SetDeveloperTools(false);
    page->game.Start(0);
    ParryExposeHooks();
    // The browser calls a frame at its own pace (its display's rate); main returns
    // and the page keeps everything it made.
    emscripten_set_main_loop(RunOneFrame, 0, false);
    return 0;
}
