#pragma once

#include <cstddef>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/Text.h"

namespace engine {

// A corner of a filled triangle, in window pixels (origin top-left, y down).
struct Vertex {
    Vec2 position;
    Color color;
};

// A rectangle of window pixels: columns x .. x + width - 1, rows y .. y + height - 1.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr bool operator==(const PixelRect&) const = default;
};

struct TextDraw {
    std::string_view text;
    Vec2 center;      // of the text's box, window pixels
    Vec2 box;         // width and height of the box, window pixels
    float pixelSize;  // font size, window pixels
    Color color;
    TextAlign align;
    bool outline;
};

// What a backend draws with. The engine turns every sprite, widget and shape into
// triangles and text runs; a backend only has to fill triangles and set text.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void BeginFrame(Color clear) = 0;
    // Whether the target still holds the last frame when the next one begins, so
    // that a frame may repaint only the parts that changed (see BeginArea).
    virtual bool KeepsFrame() const { return false; }
    // Only on a target that keeps its frame: the draws that follow, up to the next
    // area, land inside `area`, which is first painted in the frame's clear colour.
    // A frame that begins areas leaves everything outside them as it was.
    virtual void BeginArea(const PixelRect& /*area*/) {}
    virtual void DrawTriangles(const Vertex* vertices, std::size_t count) = 0;
    virtual void DrawText(const TextDraw& text) = 0;
    // The font size `text` would be drawn at, fitted into its box from its size down.
    virtual float FittedPixelSize(const TextDraw& text) { return text.pixelSize; }
    virtual void EndFrame() = 0;
};

}  // namespace engine
