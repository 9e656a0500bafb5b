#pragma once

#include <SDL.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/SoftwareRaster.h"
#include "platform/backend/sdl/SdlTextCache.h"
#include "platform/engine/Renderer.h"

namespace backend {

// Draws the engine's triangles and texts with an SDL renderer. A frame is recorded
// between BeginFrame and EndFrame and drawn at EndFrame: runs of triangles become
// one SDL_RenderGeometry call each, texts come from the text cache. The recording
// is kept until the next frame, so the last frame can be drawn again for a
// screenshot after it has been presented.
class SdlRenderer final : public engine::Renderer {
public:
    // The surface that SDL's software renderer draws into (a window's or an
    // offscreen one), asked for afresh each frame since a window's changes with its
    // size.
    using KeptTarget = std::function<SDL_Surface*()>;

    // With a `keptTarget` the target keeps its pixels from frame to frame, so frames
    // may repaint only what changed, and shapes are filled straight into its pixels
    // (SDL's own fill walks each triangle's whole bounding box). Without one
    // (OpenGL), SDL draws everything.
    SdlRenderer(SDL_Renderer* renderer, KeptTarget keptTarget);

    void BeginFrame(engine::Color clear) override;
    bool KeepsFrame() const override { return static_cast<bool>(keptTarget_); }
    void BeginArea(const engine::PixelRect& area) override;
    void DrawTriangles(const engine::Vertex* vertices, std::size_t count) override;
    void DrawText(const engine::TextDraw& text) override;
    float FittedPixelSize(const engine::TextDraw& text) override;
    void EndFrame() override;

    // Draws the last recorded frame again, into the target that will be shown next.
    // On a target that keeps its frame the recording may be of a few areas only,
    // and what is in the target is the whole frame already.
    void Redraw();
    // Where the field lies on the target (pixels); the rest is drawn as bars.
    void SetField(SDL_Rect field);
    // The target's pixels that the frame recorded last repaints: its areas, where the
    // field lies; none when it is drawn whole.
    void RepaintedRects(std::vector<SDL_Rect>& rects) const;

    SdlTextCache& textCache() { return textCache_; }

private:
    struct TextRun {
        std::string text;
        engine::Vec2 center;
        engine::Vec2 box;
        int pixelSize = 0;
        SDL_Color color{};
        engine::TextAlign align = engine::TextAlign::Center;
        bool outline = false;
    };
    struct Command {
        enum class Kind : unsigned char { Triangles, Text, Area };
        Kind kind = Kind::Triangles;
        bool blend = true;      // triangles with any see-through corner
        std::size_t first = 0;  // first vertex, or the index of the text run or of the area
        std::size_t count = 0;  // vertices
    };

    void DrawRun(const TextRun& run);
    // Lets `fill` write straight into the kept target's pixels, clipped to `clip`
    // (field pixels) or else the whole field, given where the field lies on the
    // target; false, with nothing done, when the target's pixels are not of a kind
    // it can fill.
    bool FillIntoTarget(const SDL_Rect* clip, const std::function<void(SoftwareRaster&, const SDL_Rect&)>& fill);

    SDL_Renderer* renderer_;
    SdlTextCache textCache_;
    SDL_Color clear_{0, 0, 0, 255};
    SDL_Rect field_{0, 0, 0, 0};
    std::vector<SDL_Vertex> vertices_;
    engine::Color lastColor_{-1.0f, -1.0f, -1.0f, -1.0f};  // the colour converted last, and what it became
    SDL_Color lastSdlColor_{0, 0, 0, 0};
    std::vector<Command> commands_;
    std::vector<SDL_Rect> areas_;
    KeptTarget keptTarget_;
    std::vector<TextRun> texts_;  // slots kept between frames so their strings keep their memory
    std::size_t textCount_ = 0;
};

}  // namespace backend
