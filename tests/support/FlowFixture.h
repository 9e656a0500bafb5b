#pragma once

// The real game, headless: the scenes as the content builds them, in-memory saved
// progress, seeded random streams and a fixed 60 Hz step. Flow tests drive it the
// way the buttons would, by calling the operations, and read back the screens.

#include <cmath>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "content/Scenes.h"
#include "flow/Scene.h"
#include "flow/SceneManagement.h"
#include "platform/Services.h"
#include "platform/adverts/LocalRewardedVideo.h"
#include "platform/engine/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"
#include "player/PlayerController.h"
#include "presentation/AudioManager.h"
#include "state/GameManager.h"

namespace flow {

constexpr double kStep = 1.0 / 60.0;

struct Game {
    platform::ScopedServices services;
    engine::World world;

    explicit Game(std::initializer_list<std::pair<const char*, int>> stored = {}, unsigned long long seed = 7)
        : services(seed) {
        services.store().Write("consentAsked", 1);
        for (const auto& [key, value] : stored) services.store().Write(key, value);
        content::RegisterScenes(world);
        world.LoadSceneNow(game::BuildIndex(game::Scene::MainMenu));
        Frames(1);
    }

    // One frame as the game's loop runs it: the world's step, then the advert
    // network's events handed over.
    void Step() {
        world.Step(kStep);
        services.adverts().Pump(world.time().unscaledTime);
    }
    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) Step();
    }
    void RealSeconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / kStep))); }
    // Runs frames until `done` holds; false if it never did within `seconds`.
    bool RunUntil(const std::function<bool()>& done, double seconds = 60.0) {
        for (int frame = 0; frame < static_cast<int>(seconds / kStep); ++frame) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // An immediate load, as the menu and end-panel buttons make it.
    void Load(int buildIndex) {
        world.LoadScene(buildIndex);
        Frames(1);
    }

    game::SceneManagement& Screens() const { return *world.Find("SceneManager")->Get<game::SceneManagement>(); }
    game::GameManager& State() const { return *game::GameManager::Instance; }
    game::PlayerController& Controller() const {
        return *world.Find("PlayerController")->Get<game::PlayerController>();
    }
    platform::KeyValueStore& Store() { return services.store(); }

    const engine::AudioSource& Channel(std::string_view sound) const {
        for (const game::Sound& entry : game::AudioManager::instance->sounds) {
            if (entry.name == sound) return *entry.source;
        }
        throw std::runtime_error("no sound named " + std::string(sound));
    }
    bool Playing(std::string_view sound) const { return Channel(sound).IsPlaying(); }
    float Volume() { return world.audio().MasterVolume(); }

    // Lets the enemies take the player's last point, then lets the death watch see it.
    bool DieInTheRun() {
        if (!RunUntil([this] { return !State().playerAlive; })) return false;
        Frames(1);
        return true;
    }
    // From a death to the moment the death panel's buttons are up.
    void WaitForDeathPanelButtons() { RealSeconds(2.0); }
};

}  // namespace flow
