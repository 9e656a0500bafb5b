#pragma once

#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/engine/Renderer.h"

namespace backend {

// Thirty-two bit pixels in memory, as a window's or an offscreen surface's are laid
// out, and where each channel sits in a pixel: a byte each, at a shift of 0, 8, 16
// or 24. A target without an alpha channel has `alphaMask` 0 and leaves those bits
// alone.
struct PixelTarget {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;  // pixels from one row to the next
    int width = 0;
    int height = 0;
    int redShift = 16;
    int greenShift = 8;
    int blueShift = 0;
    int alphaShift = 24;
    std::uint32_t alphaMask = 0;
};

// A colour as the target stores it: bytes, alpha not premultiplied.
struct PixelColor {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
};

// Fills triangles of one colour straight into a target's pixels, row by row over
// only the pixels each covers: a pixel is the triangle's when its centre is inside.
// Triangles that share an edge (the slabs of an ellipse, a polygon's pieces) each
// take the pixels on their own side and none twice, so a see-through shape blends
// every pixel once. A see-through colour blends over what is there (source over);
// an opaque one is copied.
class SoftwareRaster final {
public:
    explicit SoftwareRaster(const PixelTarget& target) : target_(target) {}

    int width() const { return target_.width; }
    int height() const { return target_.height; }

    // Only pixels inside `clip` (target pixels) are touched.
    void SetClip(const engine::PixelRect& clip);
    void FillTriangle(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, PixelColor color);
    // Fills whole pixels, inside the clip.
    void FillRect(const engine::PixelRect& rect, PixelColor color);

private:
    void FillSpan(std::uint32_t* row, int from, int to, PixelColor color, std::uint32_t opaque) const;
    std::uint32_t Opaque(PixelColor color) const;

    PixelTarget target_;
    engine::PixelRect clip_;
};

}  // namespace backend
