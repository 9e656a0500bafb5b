#include "app/Sessions.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>

#include "app/AutoPlayer.h"
#include "app/DayClock.h"
#include "app/GameApp.h"
#include "app/ReapingHttpClient.h"
#include "app/Recording.h"
#include "app/RefusalScreen.h"
#include "app/RunArchive.h"
#include "app/Session.h"
#include "app/SessionRuns.h"
#include "app/SharedRun.h"
#include "app/TerminationSignals.h"
#include "app/WindowMemory.h"
#include "content/DeveloperTools.h"
#include "platform/DataDirectory.h"
#include "platform/DownloadFolder.h"
#include "platform/GameSettings.h"
#include "platform/Log.h"
#include "platform/adverts/AdvertEventThread.h"
#include "platform/backend/Backend.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/console/Console.h"
#include "platform/console/JsonWriter.h"
#include "platform/engine/Time.h"
#include "platform/http/HttpClient.h"
#include "platform/links/LinkOpener.h"
#include "platform/store/KeyValueStore.h"

namespace app {

namespace {

constexpr int kBadCommandLine = 2;
constexpr int kCannotStart = 1;
constexpr int kReplayDiffered = 1;
constexpr char kRunsFolder[] = "runs";

std::uint64_t FreshSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// The backend and its clock: headless on a fixed step, or a window (or offscreen, on
// a fixed step too, for tools and tests) from the window module, which a headless run
// never opens.
struct Machine {
    std::unique_ptr<backend::Backend> backend;
    std::unique_ptr<engine::Clock> clock;
    backend::Backend* window = nullptr;  // kept to remember its size at the end
};

// A window opens as it was last (from `windowSizeFile`, when given), else fitted to
// the display, unless the size is given or set by a recording.
bool StartMachine(const Options& options, engine::ScreenSize size, const std::filesystem::path* windowSizeFile,
                  const DesktopParts& parts, Machine& machine) {
    if (options.headless) {
        machine.backend = std::make_unique<backend::HeadlessBackend>(size);
        machine.clock = std::make_unique<engine::FixedClock>();
        return true;
    }
    if (!options.offscreen && windowSizeFile != nullptr) {
        const auto remembered = ReadWindowSize(*windowSizeFile);
        size = remembered ? *remembered : engine::ScreenSize{0, 0};
    }
    std::string error;
    auto window = parts.openWindow(options, size, error);
    if (!window) {
        std::fprintf(stderr, "parry-pirate: %s\n", error.c_str());
        return false;
    }
    if (options.offscreen) {
        machine.clock = std::make_unique<engine::FixedClock>();
    } else {
        machine.clock = parts.wallClock();
        machine.window = window.get();
    }
    machine.backend = std::move(window);
    return true;
}

// The end panel's WATCH LAST RUN: the newest kept run, if one can be played.
bool LastRun(std::string_view version, RunArchive& archive, Recording& recording) {
    const auto newest = archive.Newest();
    if (!newest) {
        platform::Log::Line("no run has been kept to watch");
        return false;
    }
    std::string error;
    if (!LoadRecording(newest->string(), version, recording, error)) {
        platform::Log::Line(error);
        return false;
    }
    return true;
}

// SHARE: the run's recording written into the desktop's download folder (the data
// folder where it names none); the end panel's note of where, or why not.
std::string ShareRun(const std::string& text, SharedRunDate today, int score, const std::filesystem::path& dataDir,
                     std::string_view version) {
    std::filesystem::path folder = platform::DownloadFolder();
    if (folder.empty()) folder = dataDir;
    std::filesystem::path written;
    std::string error;
    if (!WriteSharedRun(folder, text, today, score, version, written, error)) {
        platform::Log::Line("the run was not shared: " + error);
        return "The run could not be saved:\n" + error;
    }
    platform::Log::Line("the run was shared as " + written.string());
    return "Saved in " + written.parent_path().string() + "\n" + written.filename().string();
}

// What the session plays with.
struct Launch {
    const Options& options;
    std::string_view version;
    platform::KeyValueStore& store;
    const Surroundings& surroundings;
    RunArchive& archive;
    // Where SHARE writes a run when the desktop names no download folder.
    const std::filesystem::path& dataDir;
    Machine& machine;
    DayClock& days;
    std::istream& script;
};

// The session of play, recorded from its start, as the command line says; the exit
// code. Every run that ends in it is kept in the archive, and WATCH LAST RUN shows the
// newest inside it.
int PlaySession(const Launch& launch, std::uint64_t seed) {
    const Options& options = launch.options;
    SessionServices services(launch.store, seed, launch.surroundings);
    // The field as the backend gives it: a window's size decides it.
    const engine::ScreenSize size = launch.machine.backend->ScreenSize();
    GameApp game(*launch.machine.backend, *launch.machine.clock, launch.store, size);
    game.SetStopFlag(StopFlag());
    game.SetDayClock(&launch.days);
    services.OfferReplays(&game);
    SessionStart start{seed,
                       size,
                       options.scene,
                       options.controller,
                       options.developer,
                       options.autoplay,
                       launch.surroundings.settings->adverts,
                       options.storedValues};
    RunArchive& archive = launch.archive;
    SessionRuns runs(game, StartingPoint(std::string(launch.version), start, launch.store),
                     [&archive](std::string text) { archive.Save(std::move(text)); });
    runs.OfferSharing([&launch](const std::string& text, SharedRunDate today, int score) {
        return ShareRun(text, today, score, launch.dataDir, launch.version);
    });
    // A window says how a watched replay went in the log; a session without one (a
    // script's, or a console's) on its output, and it ends non-zero when a run could
    // not be watched or went its own way.
    const bool window = launch.machine.window != nullptr;
    int watchFailure = 0;
    game.OfferLastRun(
        [&](Recording& recording) {
            if (LastRun(launch.version, archive, recording)) return true;
            if (!window) watchFailure = kCannotStart;
            return false;
        },
        [&](const ReplayOutcome& outcome) {
            if (window) {
                platform::Log::Line(outcome.resultLine);
                return;
            }
            std::cout << outcome.resultLine << '\n' << std::flush;
            if (!outcome.matched && watchFailure == 0) watchFailure = kReplayDiffered;
        });
    std::unique_ptr<AutoPlayer> autoPlayer;
    if (options.autoplay) {
        autoPlayer = std::make_unique<AutoPlayer>(*options.autoplay, seed);
        game.SetAutoPlayer(autoPlayer.get());
    }
    content::SetDeveloperTools(options.developer);
    game.Start(options.scene, options.controller);

    int exitCode = 0;
    if (options.script || options.console) {
        console::Console console(
            game, std::cout,
            options.script ? console::Console::OnFailure::StopTheScript : console::Console::OnFailure::GoOn);
        console.Run(options.script ? launch.script : std::cin);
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
    game.FinishWatching();
    game.FinishRecordings();
    if (exitCode == 0) exitCode = watchFailure;
    if (options.record) {
        std::string error;
        if (!game.WriteRecording(*options.record, 1, error)) {
            std::fprintf(stderr, "parry-pirate: %s\n", error.c_str());
            if (exitCode == 0) exitCode = kCannotStart;
        }
    }
    return exitCode;
}

// A recording that cannot be played, said in a window of its own until the player
// closes it (or presses Escape).
void ShowRefusal(const Options& options, const DesktopParts& parts, const std::string& error) {
    Machine machine;
    if (!StartMachine(options, {options.width, options.height}, nullptr, parts, machine)) return;
    if (machine.backend->renderer() == nullptr) return;
    RefusalScreen refusal(machine.backend->ScreenSize(), error, "Close the window or press Escape", false);
    EndOnTerminationSignals();
    while (*StopFlag() == 0 && refusal.Frame(*machine.backend)) machine.clock->NextFrameSeconds();
}

}  // namespace

int ReplayFromCommandLine(const Options& options, std::string_view version, const DesktopParts& parts) {
    Recording recording;
    std::string error;
    if (!LoadRecording(*options.replay, version, recording, error)) {
        std::fprintf(stderr, "parry-pirate: %s\n", error.c_str());
        // Opened from the file manager, nobody reads standard error: a window says it.
        if (!options.headless && !options.offscreen) ShowRefusal(options, parts, error);
        return kBadCommandLine;
    }
    EndOnTerminationSignals();
    Machine machine;
    if (!StartMachine(options, recording.size, nullptr, parts, machine)) return kCannotStart;
    const ReplayOutcome outcome = PlayRecording(recording, *machine.backend, *machine.clock,
                                                {machine.window != nullptr, options.replaySpeed}, StopFlag());
    std::cout << outcome.resultLine << '\n' << std::flush;
    return outcome.matched ? 0 : kReplayDiffered;
}

int PlayFromCommandLine(const Options& options, std::string_view version, const DesktopParts& parts) {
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
    std::unique_ptr<platform::KeyValueStore> store = parts.openStore(dataDir);
    for (const auto& [key, value] : options.storedValues) store->Write(key, value);
    RunArchive archive(dataDir / kRunsFolder);

    platform::GameSettings settings = platform::LoadSettingsFile(dataDir);
    if (options.advertFillRate) settings.adverts.fillRate = *options.advertFillRate;
    if (options.advertLatency) settings.adverts.latencySeconds = *options.advertLatency;
    // A run with nobody at the screen opens no browser and, unless asked, fetches nothing.
    const bool unattended = options.headless || options.offscreen;
    std::unique_ptr<platform::LinkOpener> links;
    if (unattended) {
        links = std::make_unique<platform::LoggingLinkOpener>();
    } else {
        links = std::make_unique<platform::DesktopLinkOpener>(parts.readAddress);
    }
    std::unique_ptr<platform::HttpClient> http;
    if (unattended && !options.network) {
        http = std::make_unique<platform::OfflineHttpClient>();
    } else {
        http = std::make_unique<ReapingHttpClient>(parts.openHttp());
    }
    Surroundings surroundings{&settings, links.get(), http.get(), {}};
    // A window's advert events come through a thread of their own, as a phone's do.
    if (!unattended) surroundings.advertThread = [] { return std::make_unique<platform::AdvertEventThread>(); };

    EndOnTerminationSignals();
    const std::filesystem::path windowSizeFile = WindowSizeFile(dataDir);
    Machine machine;
    if (!StartMachine(options, {options.width, options.height}, options.sizeGiven ? nullptr : &windowSizeFile, parts,
                      machine)) {
        return kCannotStart;
    }
    // However the game ends, a window's size is kept for the next launch.
    struct RememberWindow {
        const Machine& machine;
        const DesktopParts& parts;
        const std::filesystem::path& file;
        ~RememberWindow() {
            if (machine.window != nullptr && !WriteWindowSize(file, parts.windowSize(*machine.window))) {
                platform::Log::Line("the window's size could not be kept in " + file.string());
            }
        }
    } rememberWindow{machine, parts, windowSizeFile};

    DayClock days(options.day);
    const Launch launch{options, version, *store, surroundings, archive, dataDir, machine, days, script};
    return PlaySession(launch, options.seed.value_or(FreshSeed()));
}

}  // namespace app
