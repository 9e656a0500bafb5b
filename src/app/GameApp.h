#pragma once

#include <csignal>
#include <memory>

#include "app/CommandLine.h"
#include "platform/backend/Backend.h"
#include "platform/console/Console.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace platform {
class KeyValueStore;
}

namespace app {

class AutoPlayer;

// The running game: one world on one backend, the frame loop, and the face the
// automation console drives.
class GameApp final : public console::ConsoleHost {
public:
    GameApp(std::unique_ptr<backend::Backend> backend, std::unique_ptr<engine::Clock> clock,
            platform::KeyValueStore& store);
    ~GameApp() override;

    // Builds the main menu (which creates the objects that outlive scenes) and, when
    // another scene is asked for, moves on to it as the game would.
    // `controller` chooses the player controller of the run scenes.
    void Start(int scene, ControllerChoice controller = ControllerChoice::Main);
    // Runs frames until the window is closed.
    void RunUntilClosed();
    // A flag that, once set (by a signal handler), ends the frames as closing the
    // window does.
    void SetStopFlag(const volatile std::sig_atomic_t* flag) { stopFlag_ = flag; }
    // Lets the built-in player take the keys before every frame (nullptr: nobody).
    void SetAutoPlayer(AutoPlayer* player) { autoPlayer_ = player; }

    engine::World& world() override { return world_; }
    bool RunFrame() override;
    bool SaveScreenshot(const std::string& path, std::string& error) override;
    void WriteState(console::JsonWriter& json) override;
    platform::KeyValueStore& store() override { return store_; }

private:
    std::unique_ptr<backend::Backend> backend_;
    std::unique_ptr<engine::Clock> clock_;
    platform::KeyValueStore& store_;
    engine::World world_;
    engine::SceneRenderer renderer_;
    AutoPlayer* autoPlayer_ = nullptr;
    const volatile std::sig_atomic_t* stopFlag_ = nullptr;
    bool drawnOnce_ = false;
};

}  // namespace app
