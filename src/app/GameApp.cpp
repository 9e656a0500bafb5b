#include "app/GameApp.h"

#include "app/AutoPlayer.h"
#include "content/Scenes.h"
#include "flow/Scene.h"
#include "app/StateReport.h"
#include "platform/Services.h"
#include "platform/adverts/RewardedVideo.h"
#include "platform/engine/Renderer.h"
#include "state/GameManager.h"

namespace app {

GameApp::GameApp(std::unique_ptr<backend::Backend> backend, std::unique_ptr<engine::Clock> clock,
                 platform::KeyValueStore& store)
    : backend_(std::move(backend)), clock_(std::move(clock)), store_(store), world_(backend_->ScreenSize()) {
    world_.SetAudioDevice(backend_->audio());
    backend_->NameKeys(world_.input());
    content::RegisterScenes(world_);
}

GameApp::~GameApp() = default;

void GameApp::Start(int scene, ControllerChoice controller) {
    // The game starts in the main menu, which makes the game state and the sound.
    world_.LoadSceneNow(game::BuildIndex(game::Scene::MainMenu));
    if (game::GameManager::Instance != nullptr) {
        game::GameManager::Instance->useBackupController = controller == ControllerChoice::Backup;
    }
    if (scene != game::BuildIndex(game::Scene::MainMenu)) {
        world_.LoadScene(scene);
        RunFrame();
    }
}

bool GameApp::RunFrame() {
    if (stopFlag_ != nullptr && *stopFlag_ != 0) return false;
    if (!backend_->PumpEvents(world_.input())) return false;
    // A resized window changes the field's size in pixels, never its shape.
    world_.SetScreen(backend_->ScreenSize());
    if (autoPlayer_ != nullptr) autoPlayer_->BeforeFrame(world_);
    world_.Step(clock_->NextFrameSeconds());
    // Between frames, like taps: what the advert network raised by now reaches its
    // handlers.
    platform::Services::Adverts().Pump(world_.time().unscaledTime);
    if (engine::Renderer* renderer = backend_->renderer()) {
        // A frame that shows what the last one showed is neither drawn nor presented.
        const bool drew = renderer_.Draw(world_, *renderer, backend_->TakeLostFrame());
        if (drew) backend_->Present();
        backend_->FinishFrame(drew);
        drawnOnce_ = true;
    }
    return true;
}

void GameApp::RunUntilClosed() {
    while (RunFrame()) {
    }
}

bool GameApp::SaveScreenshot(const std::string& path, std::string& error) {
    // Before the first frame nothing is drawn yet: draw what the world holds now.
    if (engine::Renderer* renderer = backend_->renderer(); renderer != nullptr && !drawnOnce_) {
        renderer_.Draw(world_, *renderer, true);
        // Drawn for the picture only: the first frame still draws and presents it.
        renderer_.Invalidate();
        drawnOnce_ = true;
    }
    return backend_->SaveScreenshot(path, error);
}

void GameApp::WriteState(console::JsonWriter& json) {
    const engine::Time& time = world_.time();
    json.Field("scene", world_.activeSceneIndex())
        .Field("timeScale", time.timeScale)
        .Field("frame", time.frameCount)
        .Field("gameTime", time.time)
        .Field("realTime", time.unscaledTime);
    app::WriteGameState(world_, json);
}

}  // namespace app
