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
    virtual void DrawTriangles(const Vertex* vertices, std::size_t count) = 0;
    virtual void DrawText(const TextDraw& text) = 0;
    virtual void EndFrame() = 0;
};

}  // namespace engine
