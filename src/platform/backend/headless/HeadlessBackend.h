#pragma once

#include "platform/backend/Backend.h"

namespace backend {

// No window, no sound, nothing drawn: the game's logic on a fixed step, for tests,
// tools and servers.
class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(engine::ScreenSize screen) : screen_(screen) {}

    engine::ScreenSize ScreenSize() const override { return screen_; }
    engine::Renderer* renderer() override { return nullptr; }
    engine::AudioDevice* audio() override { return nullptr; }
    bool PumpEvents(engine::Input& /*input*/) override { return true; }
    bool FollowsWallClock() const override { return false; }
    bool SaveScreenshot(const std::string& /*path*/, std::string& error) override {
        error = "a headless run draws nothing; use --offscreen (or a window) for screenshots";
        return false;
    }

private:
    engine::ScreenSize screen_;
};

}  // namespace backend
