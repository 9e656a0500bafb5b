/*
 * Tells the world how to build each scene.
 */
#include "content/Scenes.h"

#include "content/GameScene.h"
#include "content/MainMenuScene.h"
#include "content/TutorialGuideScenes.h"
#include "flow/Scene.h"
#include "platform/engine/World.h"

namespace content {

void RegisterScenes(engine::World& world) {
    using game::Scene;
    // Index and name both come from the one enum value, so a scene cannot end up registered under
    // another's name; only the builder has to be paired by hand below.
    const auto add = [&world](Scene scene, engine::World::SceneBuilder builder) {
        world.RegisterScene(game::BuildIndex(scene), game::SceneName(scene), std::move(builder));
    };
    add(Scene::MainMenu, BuildMainMenuScene);
    add(Scene::Game, BuildGameScene);
    add(Scene::Tutorial, BuildTutorialScene);
    add(Scene::Tutorial2, BuildTutorial2Scene);
    add(Scene::Trials, BuildTrialsScene);
}

}  // namespace content
