#include "app/Session.h"

#include "app/GameApp.h"
#include "app/Replayer.h"
#include "content/DeveloperTools.h"
#include "content/UiKit.h"
#include "platform/engine/Ui.h"
#include "platform/GameSettings.h"
#include "platform/console/JsonWriter.h"
#include "platform/http/HttpClient.h"
#include "platform/links/LinkOpener.h"
#include "platform/store/MemoryStore.h"

namespace app {

namespace {
// A viewer keeps seeing the last frame of a replay for this long.
constexpr double kHoldSeconds = 2.0;
// Going as fast as it can to the frame a viewer is shown from, the window's events
// are read every this many steps (some milliseconds), so that it can be closed.
constexpr std::uint64_t kStepsBetweenLooks = 256;
// A word over the field that says this is a replay. It stays across scene loads and
// is nothing the game looks at.
void ShowReplayBanner(engine::World& world) {
    constexpr int kAboveEverything = 100;
    engine::GameObject& canvas = content::MakeCanvas(world, "ReplayBanner", kAboveEverything);
    engine::GameObject& backing = content::MakePanel(canvas, "ReplayBacking", {140.0f, 880.0f}, {280.0f, 84.0f},
                                                     engine::Color::Bytes(10, 16, 28, 170));
    backing.Get<engine::Image>()->blocksTaps = false;
    content::MakeText(backing, "ReplayLabel", "REPLAY", {}, {260.0f, 76.0f}, 50.0f, content::palette::kGold);
    world.KeepAcrossLoads(canvas);
}

}  // namespace

SessionServices::SessionServices(platform::KeyValueStore& store, std::uint64_t seed,
                                 const Surroundings& surroundings)
    : gameRandom_(seed),
      cosmeticRandom_(platform::CosmeticSeed(seed)),
      mobile_(store),
      adverts_(surroundings.settings->adverts, seed ^ platform::LocalRewardedVideoService::kSeedSalt,
               surroundings.advertThread ? surroundings.advertThread() : nullptr),
      previous_(platform::Services::Installed()) {
    installed_ = {&store,    &gameRandom_,          &cosmeticRandom_,  &mobile_,
                  &adverts_, surroundings.settings, surroundings.links, surroundings.http};
    platform::Services::Install(installed_);
}

SessionServices::~SessionServices() { platform::Services::Install(previous_); }

void SessionServices::OfferReplays(platform::RunReplays* replays) {
    installed_.replays = replays;
    platform::Services::Install(installed_);
}

Recording StartingPoint(std::string version, const SessionStart& session, const platform::KeyValueStore& store) {
    Recording start;
    start.version = std::move(version);
    start.seed = session.seed;
    start.size = session.screen;
    start.scene = session.scene;
    start.controller = session.controller;
    start.developer = session.developer;
    start.autoplay = session.autoplay;
    start.adverts = session.adverts;
    start.setValues = session.setValues;
    store.ForEach([&start](std::string_view key, int value) { start.storedValues.emplace_back(key, value); });
    return start;
}

ReplayOutcome PlayRecording(const Recording& recording, backend::Backend& backend, engine::Clock& clock,
                            ReplayView view, const volatile std::sig_atomic_t* stopFlag) {
    // The recording's --set values first (keys outside the table among them), then the
    // saved values as they stood, which already include the rest.
    platform::MemoryStore store;
    for (const auto& [key, value] : recording.setValues) store.Write(key, value);
    for (const auto& [key, value] : recording.storedValues) store.Write(key, value);

    // The advert network as it was set; no browser opened, nothing fetched.
    platform::GameSettings settings;
    settings.adverts = recording.adverts;
    platform::LoggingLinkOpener links;
    platform::OfflineHttpClient http;
    SessionServices services(store, recording.seed, {&settings, &links, &http, {}});
    GameApp game(backend, clock, store, recording.size);
    services.OfferReplays(&game);
    Replayer replayer(recording);
    game.SetReplayer(&replayer);
    game.SetStopFlag(stopFlag);
    game.SetSpeed(view.speed);
    if (view.window) ShowReplayBanner(game.world());
    content::SetDeveloperTools(recording.developer);
    game.Start(recording.scene, recording.controller);

    const engine::World& world = game.world();
    if (view.window) {
        // Up to the frame the viewer is shown from as fast as it goes, then at pace.
        for (std::uint64_t steps = 1; !replayer.Finished(world) && world.time().frameCount + 1 < replayer.watchFrom();
             ++steps) {
            if (steps % kStepsBetweenLooks == 0 && !game.ViewerWatching()) break;
            game.Step();
        }
        while (!replayer.Finished(world) && game.RunFrame()) {
        }
        for (double held = 0.0; !game.stopped() && held < kHoldSeconds && game.ShowStill();) {
            held += clock.NextFrameSeconds();
        }
    } else {
        while (!replayer.Finished(world) && !game.StopRequested()) game.Step();
    }

    ReplayOutcome outcome;
    outcome.matched = replayer.matched();
    // A termination signal ends a replay as closing its window does.
    const bool signalled = !replayer.Finished(world) && game.StopRequested();
    outcome.stopped = game.stopped() || signalled;
    outcome.closed = game.closed() || signalled;
    console::JsonWriter json;
    json.BeginObject().Key("replay").BeginObject();
    replayer.WriteResult(world, json);
    if (outcome.stopped) json.Field("stopped", true);
    json.EndObject().EndObject();
    outcome.resultLine = json.str();
    return outcome;
}

}  // namespace app
