#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/FieldView.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/TextFit.h"
#include "platform/engine/World.h"

namespace backend {

// Draws the engine's triangles and texts on the page's canvas (the one with the id
// "field") with its 2D context; its page half is CanvasRenderer.js. A frame is
// recorded between BeginFrame and EndFrame and handed to the page at EndFrame: each
// run of triangles in one call (the page fills neighbours of one colour as one path,
// so no seams show between them), each text with the canvas's own font drawing, set
// in its box as the desktop sets it.
class CanvasRenderer final : public engine::Renderer {
public:
    // Takes the page's canvas; made once, before the first frame.
    CanvasRenderer();

    void BeginFrame(engine::Color clear) override;
    void DrawTriangles(const engine::Vertex* vertices, std::size_t count) override;
    void DrawText(const engine::TextDraw& text) override;
    float FittedPixelSize(const engine::TextDraw& text) override;
    void EndFrame() override;

    // Gives the canvas as many pixels as it covers on the screen; true when that
    // changed (what it showed is lost). Its size in pixels is then canvasSize(), and
    // the screen's safe area inside it safeInsets().
    bool FitCanvas();
    engine::ScreenSize canvasSize() const { return canvas_; }
    engine::SafeInsets safeInsets() const { return safe_; }
    // Where the frame is drawn on the canvas (pixels); the rest is drawn as bars.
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
    void DrawTextRun(const TextRun& run) const;

    engine::ScreenSize canvas_{0, 0};
    engine::SafeInsets safe_;
    engine::Color clear_;
    engine::Viewport field_;
    std::vector<engine::Vertex> vertices_;
    std::vector<Command> commands_;
    std::vector<TextRun> texts_;
    std::size_t textCount_ = 0;
    std::unordered_map<std::string, engine::FittedText> fitted_;  // by text, size and box
    std::string fitKey_;
};

}  // namespace backend
