// Parry Pirate: the command line, the choice of backend, and the frame loop.

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/WindowMemory.h"
#include "content/DeveloperTools.h"
#include "platform/DataDirectory.h"
#include "platform/GameSettings.h"
#include "platform/Log.h"
#include "platform/MobileServices.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/adverts/LocalRewardedVideo.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/links/LinkOpener.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/console/Console.h"
#include "platform/console/JsonWriter.h"
#include "platform/store/ProgressStore.h"

#ifndef PARRY_PIRATE_VERSION
#define PARRY_PIRATE_VERSION "dev"
#endif

namespace {

constexpr int kBadCommandLine = 2;
constexpr int kCannotStart = 1;

std::uint64_t FreshSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// SIGTERM and SIGINT end the game the way closing its window does: the frame loop
// stops, and the saved progress is closed as on any other way out.
volatile std::sig_atomic_t stopRequested = 0;

extern "C" void RequestStop(int) { stopRequested = 1; }

void EndOnTerminationSignals() {
#if defined(__unix__) || defined(__APPLE__)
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

    const std::uint64_t seed = options.seed.value_or(FreshSeed());
    platform::Random gameRandom(seed);
    platform::Random cosmeticRandom(seed ^ 0x9E3779B97F4A7C15ull);
    platform::LocalMobileServices mobile(*store);
    platform::GameSettings settings = platform::LoadSettingsFile(dataDir);
    if (options.advertFillRate) settings.adverts.fillRate = *options.advertFillRate;
    if (options.advertLatency) settings.adverts.latencySeconds = *options.advertLatency;
    platform::LocalRewardedVideoService adverts(settings.adverts, seed ^ platform::LocalRewardedVideoService::kSeedSalt);
    // A run with nobody at the screen opens no browser and, unless asked, fetches nothing.
    const bool unattended = options.headless || options.offscreen;
    std::unique_ptr<platform::LinkOpener> links;
    if (unattended) {
        links = std::make_unique<platform::LoggingLinkOpener>();
    } else {
        links = std::make_unique<platform::DesktopLinkOpener>();
    }
    std::unique_ptr<platform::HttpClient> http;
    if (unattended && !options.network) {
        http = std::make_unique<platform::OfflineHttpClient>();
    } else {
        http = platform::CreateCurlHttpClient();
    }
    platform::Services::Install({store.get(), &gameRandom, &cosmeticRandom, &mobile, &adverts, &settings, links.get(),
                                 http.get()});

    EndOnTerminationSignals();
    std::unique_ptr<backend::Backend> backend;
    std::unique_ptr<engine::Clock> clock;
    backend::SdlBackend* window = nullptr;  // kept to remember its size at the end
    const std::filesystem::path windowSizeFile = app::WindowSizeFile(dataDir);
    const engine::ScreenSize size{options.width, options.height};
    if (options.headless) {
        backend = std::make_unique<backend::HeadlessBackend>(size);
        clock = std::make_unique<engine::FixedClock>();
    } else {
        backend::SdlOptions sdlOptions;
        sdlOptions.width = options.width;
        sdlOptions.height = options.height;
        sdlOptions.offscreen = options.offscreen;
        if (!options.offscreen && !options.sizeGiven) {
            // As it was last; without a remembered size, fitted to the display.
            const auto remembered = app::ReadWindowSize(windowSizeFile);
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
        auto sdl = backend::CreateSdlBackend(sdlOptions, error);
        if (!sdl) {
            std::fprintf(stderr, "parry-pirate: %s\n", error.c_str());
            return kCannotStart;
        }
        // Offscreen runs are for tools and tests: a fixed step keeps them repeatable.
        if (options.offscreen) {
            clock = std::make_unique<engine::FixedClock>();
        } else {
            clock = std::make_unique<backend::SdlWallClock>();
        }
        if (!sdl->offscreen()) window = sdl.get();
        backend = std::move(sdl);
    }

    app::GameApp game(std::move(backend), std::move(clock), *store);
    std::unique_ptr<app::AutoPlayer> autoPlayer;
    if (options.autoplay) {
        autoPlayer = std::make_unique<app::AutoPlayer>(*options.autoplay, seed);
        game.SetAutoPlayer(autoPlayer.get());
    }
    content::SetDeveloperTools(options.developer);
    game.SetStopFlag(&stopRequested);
    game.Start(options.scene, options.controller);
    // However the game ends, a window's size is kept for the next launch.
    struct RememberWindow {
        backend::SdlBackend* window;
        const std::filesystem::path& file;
        ~RememberWindow() {
            if (window != nullptr && !app::WriteWindowSize(file, window->WindowSize())) {
                platform::Log::Line("the window's size could not be kept in " + file.string());
            }
        }
    } rememberWindow{window, windowSizeFile};

    if (options.script || options.console) {
        console::Console console(game, std::cout,
                                 options.script ? console::Console::OnFailure::StopTheScript
                                                : console::Console::OnFailure::GoOn);
        console.Run(options.script ? static_cast<std::istream&>(script) : std::cin);
        if (options.script && console.anyFailed()) {
            std::fprintf(stderr, "parry-pirate: the script stopped at %s\n", console.firstFailure().c_str());
        }
        return console.anyFailed() ? 1 : 0;
    }
    if (!autoPlayer && !options.frames) {
        game.RunUntilClosed();
        return 0;
    }
    // A run played by the built-in player ends with the run (or the frame limit) and
    // reports what it saw, as one JSON line.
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
    return 0;
}
