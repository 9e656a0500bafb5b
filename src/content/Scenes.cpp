#include "content/Scenes.h"

#include "content/GameScene.h"
#include "content/MainMenuScene.h"
#include "content/TutorialScenes.h"
#include "platform/engine/World.h"

namespace content {

void RegisterScenes(engine::World& world) {
    world.RegisterScene(kMainMenu, "Main Menu", BuildMainMenuScene);
    world.RegisterScene(kGame, "Game", BuildGameScene);
    world.RegisterScene(kTutorial, "Tutorial", BuildTutorialScene);
    world.RegisterScene(kTutorial2, "Tutorial 2", BuildTutorial2Scene);
    world.RegisterScene(kTrials, "Trials", BuildTrialsScene);
}

}  // namespace content
