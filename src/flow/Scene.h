#pragma once

#include <array>
#include <optional>

namespace game {

// The game's scenes, by build index.
enum class Scene : int {
    MainMenu = 0,
    Game = 1,
    Tutorial = 2,
    Tutorial2 = 3,
    Trials = 4,
};

inline constexpr std::array<Scene, 5> kScenes{Scene::MainMenu, Scene::Game, Scene::Tutorial, Scene::Tutorial2,
                                              Scene::Trials};

constexpr int BuildIndex(Scene scene) { return static_cast<int>(scene); }

// The scene's name, as the engine registers it.
constexpr const char* SceneName(Scene scene) {
    switch (scene) {
        case Scene::MainMenu: return "Main Menu";
        case Scene::Game: return "Game";
        case Scene::Tutorial: return "Tutorial";
        case Scene::Tutorial2: return "Tutorial 2";
        case Scene::Trials: return "Trials";
    }
    return "";
}

// The scene with build index `buildIndex`, if there is one.
constexpr std::optional<Scene> SceneAt(int buildIndex) {
    for (const Scene scene : kScenes) {
        if (BuildIndex(scene) == buildIndex) return scene;
    }
    return std::nullopt;
}

// The scenes in which runs are played.
constexpr bool IsRunScene(Scene scene) { return scene == Scene::Game || scene == Scene::Trials; }

}  // namespace game
