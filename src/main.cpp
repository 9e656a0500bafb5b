// Parry Pirate: the command line, the choice of backend, and the sessions of play.

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/Recorder.h"
#include "app/Recording.h"
#include "app/RunArchive.h"
#include "app/Session.h"
#include "app/WindowMemory.h"
#include "content/DeveloperTools.h"
#include "content/ScreenArt.h"
#include "platform/DataDirectory.h"
#include "platform/GameSettings.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/adverts/AdvertEventThread.h"
#include "platform/adverts/LocalRewardedVideo.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/links/LinkOpener.h"
#include "platform/backend/desktop/WindowModule.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/console/Console.h"
#include "platform/console/JsonWriter.h"
#include "platform/store/ProgressStore.h"

#ifndef PARRY_PIRATE_VERSION
#define PARRY_PIRATE_VERSION "dev"
#endif

namespace {

constexpr int kBadCommandLine = 2;
constexpr int kCannotStart = 1;
constexpr int kReplayDiffered = 1;
constexpr char kRunsFolder[] = "runs";

std::uint64_t FreshSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// SIGTERM and SIGINT end the game the way closing its window does: the frame loop
// stops, and the saved progress is closed as on any other way out.
volatile std::sig_atomic_t stopRequested = 0;

#if defined(__unix__) || defined(__APPLE__)
// An empty input put in place of the console's when a stop is asked for: a signal
// landing just before the console starts to wait for its next line would otherwise
// leave it waiting for a line that never comes.
int emptyInput = -1;
#endif

extern "C" void RequestStop(int) {
    stopRequested = 1;
#if defined(__unix__) || defined(__APPLE__)
    if (emptyInput >= 0) ::dup2(emptyInput, STDIN_FILENO);
#endif
}

void EndOnTerminationSignals() {
#if defined(__unix__) || defined(__APPLE__)
    if (emptyInput < 0) emptyInput = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a console waiting for a line wakes up and ends too.
    action.sa_flags = 0;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
#else
    std::signal(SIGTERM, RequestStop);
    std::signal(SIGINT, RequestStop);
#endif
}

// The backend and its clock: headless on a fixed step, or SDL in a window (or
// offscreen, on a fixed step too, for tools and tests). SDL comes from the window
// module, which a headless run never opens.
struct Machine {
    std::unique_ptr<backend::Backend> backend;
    std::unique_ptr<engine::Clock> clock;
    const backend::SdlModule* sdl = nullptr;
    backend::Backend* window = nullptr;  // kept to remember its size at the end
};

// A window opens as it was last (from `windowSizeFile`, when given), else fitted to
// the display, unless the size is given or set by a recording.
bool StartMachine(const app::Options& options, engine::ScreenSize size, const std::filesystem::path* windowSizeFile,
                  Machine& machine) {
    if (options.headless) {
        machine.backend = std::make_unique<backend::HeadlessBackend>(size);
        machine.clock = std::make_unique<engine::FixedClock>();
        return true;
    }
    backend::SdlOptions sdlOptions;
    sdlOptions.width = size.width;
    sdlOptions.height = size.height;
    sdlOptions.offscreen = options.offscreen;
    if (!options.offscreen && windowSizeFile != nullptr) {
        const auto remembered = app::ReadWindowSize(*windowSizeFile);
        sdlOptions.width = remembered ? remembered->width : 0;
        sdlOptions.height = remembered ? remembered->height : 0;
    }
    // Offscreen runs draw for screenshots and checks; they have nobody to play to.
    sdlOptions.audio = !options.offscreen;
    sdlOptions.framesPerSecond = options.framesPerSecond;
    sdlOptions.renderer = options.renderer == "software" ? backend::RendererChoice::Software
                          : options.renderer == "opengl" ? backend::RendererChoice::OpenGl
                                                         : backend::RendererChoice::Auto;
    std::string error;
    machine.sdl = desktop::OpenWindowModule(error);
    auto sdl = machine.sdl != nullptr ? machine.sdl->createBackend(sdlOptions, error) : nullptr;
    if (!sdl) {
        std::fprintf(stderr, "parry-pirate: %s\n", error.c_str());
        return false;
    }
    if (options.offscreen) {
        machine.clock = std::make_unique<engine::FixedClock>();
    } else {
        machine.clock = machine.sdl->createWallClock();
        machine.window = sdl.get();
    }
    machine.backend = std::move(sdl);
    return true;
}

// --replay FILE: refused before anything starts when the file cannot be played.
int ReplayFromCommandLine(const app::Options& options) {
    app::Recording recording;
    std::string error;
    if (!app::LoadRecording(*options.replay, PARRY_PIRATE_VERSION, recording, error)) {
        std::fprintf(stderr, "parry-pirate: %s\n", error.c_str());
        return kBadCommandLine;
    }
    EndOnTerminationSignals();
    Machine machine;
    if (!StartMachine(options, recording.size, nullptr, machine)) return kCannotStart;
    const app::ReplayOutcome outcome =
        app::PlayRecording(recording, *machine.backend, *machine.clock,
                           {machine.window != nullptr, options.replaySpeed}, &stopRequested);
    std::cout << outcome.resultLine << '\n' << std::flush;
    return outcome.matched ? 0 : kReplayDiffered;
}

// The end panel's WATCH LAST RUN: the newest kept run, in the window (or, in a
// scripted session without one, as fast as it goes). Nothing when none can be played.
std::optional<app::ReplayOutcome> WatchLastRun(const app::RunArchive& archive, Machine& machine) {
    const auto newest = archive.Newest();
    if (!newest) {
        platform::Log::Line("no run has been kept to watch");
        return std::nullopt;
    }
    app::Recording recording;
    std::string error;
    if (!app::LoadRecording(newest->string(), PARRY_PIRATE_VERSION, recording, error)) {
        platform::Log::Line(error);
        return std::nullopt;
    }
    return app::PlayRecording(recording, *machine.backend, *machine.clock, {machine.window != nullptr, 1.0},
                              &stopRequested);
}

struct SessionEnd {
    int exitCode = 0;
    bool watchLastRun = false;
};

// One session of play, recorded from its start: the first one as the command line
// says, later ones (after watching a run) at the main menu. Every run that ends in it
// is kept in the archive.
SessionEnd PlaySession(const app::Options& options, bool first, std::uint64_t seed, platform::KeyValueStore& store,
                       const app::Surroundings& surroundings, app::RunArchive& archive, Machine& machine,
                       std::istream& script) {
    const int scene = first ? options.scene : 0;
    app::SessionServices services(store, seed, surroundings);
    // The field as the backend gives it: a window's size decides it.
    const engine::ScreenSize size = machine.backend->ScreenSize();
    app::GameApp game(*machine.backend, *machine.clock, store, size);
    game.SetStopFlag(&stopRequested);
    services.OfferReplays(&game);
    app::SessionStart start{seed, size, scene, options.controller, options.developer, std::nullopt,
                            surroundings.settings->adverts, {}};
    if (first) {
        start.autoplay = options.autoplay;
        start.setValues = options.storedValues;
    }
    app::Recorder recorder(app::StartingPoint(PARRY_PIRATE_VERSION, start, store), game.world());
    game.SetRecorder(&recorder);
    game.OnRunEnded([&recorder, &archive](std::uint64_t runStart) {
        std::string text;
        std::string error;
        if (!recorder.Compose(runStart, text, error) || !archive.Save(text, error)) {
            platform::Log::Line("this run's recording was not kept: " + error);
        }
    });
    std::unique_ptr<app::AutoPlayer> autoPlayer;
    if (first && options.autoplay) {
        autoPlayer = std::make_unique<app::AutoPlayer>(*options.autoplay, seed);
        game.SetAutoPlayer(autoPlayer.get());
    }
    content::SetDeveloperTools(options.developer);
    game.Start(scene, options.controller);

    int exitCode = 0;
    if (options.script || options.console) {
        console::Console console(game, std::cout,
                                 options.script ? console::Console::OnFailure::StopTheScript
                                                : console::Console::OnFailure::GoOn);
        console.Run(options.script ? static_cast<std::istream&>(script) : std::cin);
        if (options.script && console.anyFailed()) {
            std::fprintf(stderr, "parry-pirate: the script stopped at %s\n", console.firstFailure().c_str());
        }
        exitCode = console.anyFailed() ? 1 : 0;
    } else if (!autoPlayer && !options.frames) {
        game.RunUntilClosed();
    } else {
        // A run played by the built-in player ends with the run (or the frame
        // limit) and reports what it saw, as one JSON line.
        std::uint64_t frames = 0;
        while ((!options.frames || frames < *options.frames) && !(autoPlayer && autoPlayer->RunOver()) &&
               game.RunFrame()) {
            ++frames;
        }
        if (autoPlayer) {
            console::JsonWriter json;
            json.BeginObject().Key("autoplay").BeginObject();
            autoPlayer->WriteSummary(game.world(), json);
            json.EndObject().EndObject();
            std::cout << json.str() << '\n' << std::flush;
        }
    }
    game.FinishRecordings();
    if (first && options.record) {
        std::string error;
        if (!game.WriteRecording(*options.record, 1, error)) {
            std::fprintf(stderr, "parry-pirate: %s\n", error.c_str());
            if (exitCode == 0) exitCode = kCannotStart;
        }
    }
    return {exitCode, game.ending() == app::GameApp::Ending::WatchLastRun};
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const app::ParsedCommandLine parsed = app::ParseCommandLine(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "parry-pirate: %s\n\n%s", parsed.error.c_str(), app::UsageText());
        return kBadCommandLine;
    }
    const app::Options& options = parsed.options;
    if (options.help) {
        std::fputs(app::UsageText(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("parry-pirate %s\n", PARRY_PIRATE_VERSION);
        return 0;
    }
    if (options.replay) return ReplayFromCommandLine(options);

    if (options.writeIcon) {
        std::string error;
        const backend::SdlModule* sdl = desktop::OpenWindowModule(error);
        const engine::ShapeRecipe& icon =
            options.iconMaskable ? content::art::MaskableGameIcon() : content::art::GameIcon();
        if (sdl == nullptr ||
            !sdl->writeDrawingPng(*options.writeIcon, icon, content::art::kGameIconExtent, options.iconPixels, error)) {
            std::fprintf(stderr, "parry-pirate: cannot write the icon: %s\n", error.c_str());
            return kCannotStart;
        }
        return 0;
    }

    std::ifstream script;
    if (options.script) {
        std::error_code error;
        // A folder opens as a stream too, and then reads as nothing.
        if (!std::filesystem::is_directory(*options.script, error)) script.open(*options.script);
        if (!script.is_open() || !script) {
            std::fprintf(stderr, "parry-pirate: cannot read the script \"%s\"\n", options.script->c_str());
            return kBadCommandLine;
        }
    }

    const std::filesystem::path dataDir =
        options.dataDir ? std::filesystem::path(*options.dataDir) : platform::DefaultDataDirectory();
    std::unique_ptr<platform::KeyValueStore> store = platform::OpenProgressStore(dataDir);
    for (const auto& [key, value] : options.storedValues) store->Write(key, value);
    app::RunArchive archive(dataDir / kRunsFolder);

    platform::GameSettings settings = platform::LoadSettingsFile(dataDir);
    if (options.advertFillRate) settings.adverts.fillRate = *options.advertFillRate;
    if (options.advertLatency) settings.adverts.latencySeconds = *options.advertLatency;
    // A run with nobody at the screen opens no browser and, unless asked, fetches nothing.
    const bool unattended = options.headless || options.offscreen;
    std::unique_ptr<platform::LinkOpener> links;
    if (unattended) {
        links = std::make_unique<platform::LoggingLinkOpener>();
    } else {
        links = std::make_unique<platform::DesktopLinkOpener>(platform::ReadWithCurl);
    }
    std::unique_ptr<platform::HttpClient> http;
    if (unattended && !options.network) {
        http = std::make_unique<platform::OfflineHttpClient>();
    } else {
        http = platform::CreateCurlHttpClient();
    }
    app::Surroundings surroundings{&settings, links.get(), http.get(), {}};
    // A window's advert events come through a thread of their own, as a phone's do.
    if (!unattended) surroundings.advertThread = [] { return std::make_unique<platform::AdvertEventThread>(); };

    EndOnTerminationSignals();
    const std::filesystem::path windowSizeFile = app::WindowSizeFile(dataDir);
    Machine machine;
    if (!StartMachine(options, {options.width, options.height}, options.sizeGiven ? nullptr : &windowSizeFile,
                      machine)) {
        return kCannotStart;
    }
    // However the game ends, a window's size is kept for the next launch.
    struct RememberWindow {
        const Machine& machine;
        const std::filesystem::path& file;
        ~RememberWindow() {
            if (machine.window != nullptr && !app::WriteWindowSize(file, machine.sdl->windowSize(*machine.window))) {
                platform::Log::Line("the window's size could not be kept in " + file.string());
            }
        }
    } rememberWindow{machine, windowSizeFile};

    // Each session is one recording: the first is the one the command line starts; a
    // session ends when the window closes or the player watches the last run, after
    // which a new one opens at the main menu on a seed drawn from the last.
    std::uint64_t seed = options.seed.value_or(FreshSeed());
    for (bool first = true;; first = false) {
        const SessionEnd end = PlaySession(options, first, seed, *store, surroundings, archive, machine, script);
        if (!end.watchLastRun) return end.exitCode;
        const std::optional<app::ReplayOutcome> watched = WatchLastRun(archive, machine);
        if (machine.window == nullptr) {
            // A scripted session ends with the replay's result, for tests and tools.
            if (!watched) return kCannotStart;
            std::cout << watched->resultLine << '\n' << std::flush;
            return end.exitCode != 0 ? end.exitCode : watched->matched ? 0 : kReplayDiffered;
        }
        if (watched) platform::Log::Line(watched->resultLine);
        if (stopRequested != 0 || (watched && watched->stopped && watched->closed)) return end.exitCode;
        seed = platform::Random(seed).Next();
    }
}
