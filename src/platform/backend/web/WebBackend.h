#pragma once

#include <string>

#include "platform/backend/Backend.h"
#include "platform/backend/web/CanvasRenderer.h"
#include "platform/backend/web/PageAudio.h"
#include "platform/backend/web/PageInput.h"
#include "platform/engine/FieldView.h"

namespace backend {

// The browser's backend: the canvas with the id "field" filling the page, the
// player's fingers, mouse and keys, sound through WebAudio from the first tap, frames
// paced by the browser. Each of those stands in a class of its own; this one lays the
// portrait field on the canvas inside the screen's safe area (the scenery goes on to
// the canvas's edges), and follows the canvas's size.
class WebBackend final : public Backend {
public:
    WebBackend();

    engine::ScreenSize ScreenSize() const override { return {field_.width, field_.height}; }
    // The whole canvas, with the field fitted into the screen's safe area.
    engine::WindowLayout Window() const override { return layout_; }
    engine::Renderer* renderer() override { return &renderer_; }
    engine::AudioDevice* audio() override { return &audio_; }
    // What the player did since the last frame (PageInput); a resized page moves and
    // scales the field first.
    bool PumpEvents(engine::Input& input) override;
    bool TakeLostFrame() override;
    bool FollowsWallClock() const override { return true; }
    bool SaveScreenshot(const std::string& path, std::string& error) override;

    PageAudio& pageAudio() { return audio_; }
    // Something else drew over the canvas (the refusal card): the next frame is drawn
    // whole.
    void LoseFrame() { lostFrame_ = true; }

private:
    void PlaceField();

    engine::WindowLayout layout_;
    engine::Viewport field_;
    CanvasRenderer renderer_;
    PageInput input_;
    PageAudio audio_;
    bool lostFrame_ = true;
};

}  // namespace backend
