#pragma once

#include <string>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/engine/World.h"

namespace backend {
class Backend;
}

namespace app {

// "THIS RUN CANNOT BE PLAYED": a recording the player opened that the game refuses,
// said on a card of its own, with the reason and the way back, until the player goes
// back (Escape, Backspace or a gamepad's B; a tap too, where `tapsGoBack`) or closes
// the window. A window opened for the file shows it alone; the page shows it over
// its game, which waits meanwhile.
class RefusalScreen final {
public:
    RefusalScreen(engine::ScreenSize screen, const std::string& reason, const std::string& wayOut, bool tapsGoBack);

    // One frame: the backend's events read, the card drawn where it changed. False
    // once the player went back or the window closed, with nothing drawn.
    bool Frame(backend::Backend& backend);
    bool closed() const { return closed_; }

    static constexpr const char* kTitle = "THIS RUN CANNOT BE PLAYED";

private:
    engine::World world_;
    engine::SceneRenderer drawing_;
    std::vector<engine::Input::Tap> taps_;
    bool tapsGoBack_;
    bool closed_ = false;
};

}  // namespace app
