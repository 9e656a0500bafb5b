#include "app/Session.h"

#include <optional>
#include <utility>

#include "app/GameApp.h"
#include "app/Replayer.h"
#include "content/DeveloperTools.h"
#include "content/UiKit.h"
#include "platform/GameSettings.h"
#include "platform/console/JsonWriter.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Ui.h"
#include "platform/http/HttpClient.h"
#include "platform/links/LinkOpener.h"
#include "platform/store/MemoryStore.h"
#include "presentation/AudioManager.h"
#include "services/AdvertScreen.h"
#include "services/RatingDialog.h"
#include "spawning/ObjectPooler.h"
#include "state/GameManager.h"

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
    // In the top strip, between the gold and the pause button, and above the death
    // panel's cards.
    engine::GameObject& backing = content::MakePanel(canvas, "ReplayBacking", {140.0f, 912.0f}, {260.0f, 66.0f},
                                                     engine::Color::Bytes(10, 16, 28, 170));
    backing.Get<engine::Image>()->blocksTaps = false;
    content::MakeText(backing, "ReplayLabel", "REPLAY", {}, {240.0f, 60.0f}, 42.0f, content::palette::kGold);
    world.KeepAcrossLoads(canvas);
}

// The game's one-of-a-kind managers, which each world's first copy claims: a world
// that is already there when a replay builds its own (the session the player watches
// it from) has them set aside, with the developer tools' switch, until the replay's
// world is gone. Its sounds stop meanwhile (the looping ones, its music, start again
// after), and the volume, which the device holds for every world, comes back as it was.
class WorldSetAside final {
public:
    explicit WorldSetAside(engine::AudioDevice* device)
        : device_(device),
          volume_(device != nullptr ? device->MasterVolume() : 1.0f),
          developerTools_(content::DeveloperToolsShown()),
          gameManager_(std::exchange(game::GameManager::Instance, nullptr)),
          audioManager_(std::exchange(game::AudioManager::instance, nullptr)),
          advertScreen_(std::exchange(game::AdvertScreen::instance, nullptr)),
          ratingDialog_(std::exchange(game::RatingDialog::instance, nullptr)),
          pooler_(std::exchange(game::ObjectPooler::Instance, nullptr)) {
        if (audioManager_ == nullptr) return;
        for (const game::Sound& sound : audioManager_->sounds) {
            if (sound.source == nullptr || !sound.source->IsPlaying()) continue;
            if (sound.source->loop) looping_.push_back(sound.source);
            sound.source->Stop();
        }
    }
    ~WorldSetAside() {
        game::GameManager::Instance = gameManager_;
        game::AudioManager::instance = audioManager_;
        game::AdvertScreen::instance = advertScreen_;
        game::RatingDialog::instance = ratingDialog_;
        game::ObjectPooler::Instance = pooler_;
        content::SetDeveloperTools(developerTools_);
        if (device_ != nullptr) device_->SetMasterVolume(volume_);
        for (engine::AudioSource* source : looping_) source->Play();
    }
    WorldSetAside(const WorldSetAside&) = delete;
    WorldSetAside& operator=(const WorldSetAside&) = delete;

private:
    engine::AudioDevice* device_;
    float volume_;
    bool developerTools_;
    game::GameManager* gameManager_;
    game::AudioManager* audioManager_;
    game::AdvertScreen* advertScreen_;
    game::RatingDialog* ratingDialog_;
    game::ObjectPooler* pooler_;
    std::vector<engine::AudioSource*> looping_;
};

}  // namespace

SessionServices::SessionServices(platform::KeyValueStore& store, std::uint64_t seed, const Surroundings& surroundings)
    : gameRandom_(seed),
      cosmeticRandom_(platform::CosmeticSeed(seed)),
      mobile_(store),
      adverts_(surroundings.settings->adverts, seed ^ platform::LocalRewardedVideoService::kSeedSalt,
               surroundings.advertThread ? surroundings.advertThread() : nullptr),
      previous_(platform::Services::Installed()) {
    installed_ = {&store,    &gameRandom_,          &cosmeticRandom_,   &mobile_,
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

struct ReplayShow::Parts {
    Parts(const Recording& recording, backend::Backend& backend, engine::Clock& clock, ReplayView view,
          const volatile std::sig_atomic_t* stopFlag);

    enum class Phase { ToWatchFrame, AtPace, Holding, Over };

    // First in, last out: the world that was there gets back what it had only once
    // the replay's world is gone.
    WorldSetAside aside;
    const Recording& recording;
    engine::Clock& clock;
    platform::MemoryStore store;
    platform::GameSettings settings;
    platform::LoggingLinkOpener links;
    platform::OfflineHttpClient http;
    std::optional<SessionServices> services;
    std::optional<GameApp> game;
    Replayer replayer;
    Phase phase;
    double held = 0.0;
    double shown = 0.0;
    bool left = false;  // the session it was shown in ended before it did
};

ReplayShow::Parts::Parts(const Recording& played, backend::Backend& backend, engine::Clock& frameClock, ReplayView view,
                         const volatile std::sig_atomic_t* stopFlag)
    : aside(backend.audio()),
      recording(played),
      clock(frameClock),
      replayer(played),
      phase(view.shown ? Phase::ToWatchFrame : Phase::Over) {
    // The recording's --set values first (keys outside the table among them), then the
    // saved values as they stood, which already include the rest.
    for (const auto& [key, value] : recording.setValues) store.Write(key, value);
    for (const auto& [key, value] : recording.storedValues) store.Write(key, value);

    // The advert network as it was set; no browser opened, nothing fetched.
    settings.adverts = recording.adverts;
    services.emplace(store, recording.seed, Surroundings{&settings, &links, &http, {}});
    game.emplace(backend, clock, store, recording.size);
    services->OfferReplays(&*game);
    game->SetReplayer(&replayer);
    game->SetStopFlag(stopFlag);
    game->SetSpeed(view.speed);
    if (view.shown) ShowReplayBanner(game->world());
    content::SetDeveloperTools(recording.developer);
    game->Start(recording.scene, recording.controller);
}

ReplayShow::ReplayShow(const Recording& recording, backend::Backend& backend, engine::Clock& clock, ReplayView view,
                       const volatile std::sig_atomic_t* stopFlag)
    : parts_(std::make_unique<Parts>(recording, backend, clock, view, stopFlag)) {}

ReplayShow::~ReplayShow() = default;

GameApp& ReplayShow::game() { return *parts_->game; }
engine::Input& ReplayShow::viewerInput() { return parts_->game->viewerInput(); }
double ReplayShow::shownSeconds() const { return parts_->shown; }

bool ReplayShow::ShowFrame() {
    using Phase = Parts::Phase;
    Parts& parts = *parts_;
    GameApp& game = *parts.game;
    const engine::World& world = game.world();
    switch (parts.phase) {
        case Phase::ToWatchFrame:
            // Up to the frame the viewer is shown from as fast as it goes, then at pace.
            for (std::uint64_t steps = 1;
                 !parts.replayer.Finished(world) && world.time().frameCount + 1 < parts.replayer.watchFrom(); ++steps) {
                if (steps % kStepsBetweenLooks == 0 && !game.ViewerWatching()) break;
                game.Step();
            }
            parts.phase = Phase::AtPace;
            [[fallthrough]];
        case Phase::AtPace:
            if (!parts.replayer.Finished(world)) {
                const double before = world.time().unscaledTime;
                if (!game.RunFrame()) break;
                parts.shown += world.time().unscaledTime - before;
                return true;
            }
            parts.phase = Phase::Holding;
            [[fallthrough]];
        case Phase::Holding:
            // A viewer keeps seeing the last frame for a moment.
            if (game.stopped() || parts.held >= kHoldSeconds || !game.ShowStill()) break;
            {
                const double seconds = parts.clock.NextFrameSeconds();
                parts.held += seconds;
                parts.shown += seconds;
            }
            return true;
        case Phase::Over: break;
    }
    parts.phase = Phase::Over;
    return false;
}

void ReplayShow::PlayThrough() {
    Parts& parts = *parts_;
    GameApp& game = *parts.game;
    while (!parts.replayer.Finished(game.world()) && !game.StopRequested()) game.Step();
    parts.phase = Parts::Phase::Over;
}

void ReplayShow::Leave() {
    if (parts_->phase != Parts::Phase::Over) parts_->left = true;
    parts_->phase = Parts::Phase::Over;
}

ReplayOutcome ReplayShow::Outcome() {
    Parts& parts = *parts_;
    GameApp& game = *parts.game;
    const engine::World& world = game.world();
    ReplayOutcome outcome;
    outcome.matched = parts.replayer.matched();
    // A termination signal ends a replay as closing its window does.
    const bool signalled = !parts.replayer.Finished(world) && game.StopRequested();
    outcome.stopped = game.stopped() || signalled || parts.left;
    outcome.closed = game.closed() || signalled;
    console::JsonWriter json;
    json.BeginObject().Key("replay").BeginObject();
    parts.replayer.WriteResult(world, json);
    if (outcome.stopped) json.Field("stopped", true);
    json.EndObject().EndObject();
    outcome.resultLine = json.str();
    return outcome;
}

ReplayOutcome PlayRecording(const Recording& recording, backend::Backend& backend, engine::Clock& clock,
                            ReplayView view, const volatile std::sig_atomic_t* stopFlag) {
    ReplayShow show(recording, backend, clock, view, stopFlag);
    if (view.shown) {
        while (show.ShowFrame()) {
        }
    } else {
        show.PlayThrough();
    }
    return show.Outcome();
}

}  // namespace app
