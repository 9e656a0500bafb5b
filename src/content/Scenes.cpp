#include "content/Scenes.h"

#include "content/GameScene.h"
#include "content/MainMenuScene.h"
#include "platform/engine/World.h"

namespace content {

void RegisterScenes(engine::World& world) {
    world.RegisterScene(kMainMenu, "Main Menu", BuildMainMenuScene);
    world.RegisterScene(kGame, "Game", BuildGameScene);
    world.RegisterScene(kTutorial, "Tutorial", [](engine::World& scene) { BuildShellScene(scene, "Tutorial"); });
    world.RegisterScene(kTutorial2, "Tutorial 2", [](engine::World& scene) { BuildShellScene(scene, "Tutorial 2"); });
    world.RegisterScene(kTrials, "Trials", BuildTrialsScene);
}

}  // namespace content
