#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/backend/web/PageAudio.h"
#include "platform/engine/FieldView.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/TextFit.h"
#include "platform/engine/Time.h"
#include "platform/links/LinkOpener.h"

namespace backend {

// Draws the engine's triangles and texts on the page's canvas with its 2D context.
// A frame is recorded between BeginFrame and EndFrame and handed to the page at
// EndFrame: each run of triangles in one call (the page fills neighbours of one
// colour as one path, so no seams show between them), each text with the canvas's
// own font drawing, set in its box as the desktop sets it.
class CanvasRenderer final : public engine::Renderer {
public:
    void BeginFrame(engine::Color clear) override;
    void DrawTriangles(const engine::Vertex* vertices, std::size_t count) override;
    void DrawText(const engine::TextDraw& text) override;
    float FittedPixelSize(const engine::TextDraw& text) override;
    void EndFrame() override;

    // Where the field lies on the canvas (pixels); the rest is drawn as bars.
    void SetField(engine::Viewport field) { field_ = field; }

private:
    struct Command {
        bool isText = false;
        std::size_t first = 0;  // first vertex, or the index of the text
        std::size_t count = 0;  // vertices
    };
    struct TextRun {
        std::string lines;
        engine::Vec2 center;
        engine::Vec2 box;
        int pixelSize = 0;
        int height = 0;
        engine::Color color;
        engine::TextAlign align = engine::TextAlign::Center;
        bool outline = false;
    };

    const engine::FittedText& Fit(const engine::TextDraw& text, int pixelSize);

    engine::Color clear_;
    engine::Viewport field_;
    std::vector<engine::Vertex> vertices_;
    std::vector<Command> commands_;
    std::vector<TextRun> texts_;
    std::size_t textCount_ = 0;
    std::unordered_map<std::string, engine::FittedText> fitted_;  // by text, size and box
    std::string fitKey_;
};

// Real time for the page, from the browser's high-resolution clock: each frame
// covers the time since the previous one, never more than kLongestStep (a tab in the
// background slows the game down instead of making it jump ahead).
class PageClock final : public engine::Clock {
public:
    static constexpr double kLongestStep = 0.1;
    static constexpr double kFirstStep = 1.0 / 60.0;
    double NextFrameSeconds() override;

private:
    double lastMilliseconds_ = 0.0;
    bool started_ = false;
};

// Opens an address that `AddressRefusal` takes, as the page parses it (https, or plain
// http to this machine), in a new tab, without giving that page a hold on this one;
// anything else is refused with a log line.
class PageLinkOpener final : public platform::LinkOpener {
public:
    void Open(const std::string& address) override;
};

// The browser's backend: the canvas with the id "field" filling the page, taps from
// fingers (each finger on its own, so two thumbs can attack and parry together) and
// the mouse, keys by the letter on them, sound through WebAudio from the first tap,
// frames paced by the browser.
class WebBackend final : public Backend {
public:
    WebBackend();

    engine::ScreenSize ScreenSize() const override { return {field_.width, field_.height}; }
    engine::Renderer* renderer() override { return &renderer_; }
    engine::AudioDevice* audio() override { return &audio_; }
    // Keys X and Z (and the Left and Right arrows), left Alt, left Control, Escape and
    // Backspace as they go down (not their repeats), a finger or a left click on the field as
    // a tap; a resized page moves and scales the field.
    bool PumpEvents(engine::Input& input) override;
    bool TakeLostFrame() override;
    bool FollowsWallClock() const override { return true; }
    bool SaveScreenshot(const std::string& path, std::string& error) override;

    // Where the field lies on the canvas, canvas pixels.
    engine::Viewport field() const { return field_; }

private:
    void PlaceField();

    int canvasWidth_ = 0;
    int canvasHeight_ = 0;
    engine::Viewport field_;
    CanvasRenderer renderer_;
    PageAudio audio_;
    bool lostFrame_ = true;
    std::vector<float> events_;
};

}  // namespace backend
