#include "platform/backend/SoftwareRaster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace backend {

namespace {

// The first whole pixel whose centre is at or past `edge` (kept within reach of an
// int: a drawing far off the target still clips).
int FirstCentreFrom(float edge) {
    constexpr float kFar = 1.0e7f;
    return static_cast<int>(std::ceil(std::clamp(edge, -kFar, kFar) - 0.5f));
}

// An edge, always taken from its upper end to its lower one, so that the two
// triangles that share it find the very same crossing on every row and split the
// row's pixels there without a gap or an overlap.
struct Edge {
    float x = 0.0f;  // at the upper end
    float y = 0.0f;
    float slope = 0.0f;  // across per row down

    Edge(engine::Vec2 from, engine::Vec2 to) {
        if (to.y < from.y || (to.y == from.y && to.x < from.x)) std::swap(from, to);
        x = from.x;
        y = from.y;
        slope = to.y > from.y ? (to.x - from.x) / (to.y - from.y) : 0.0f;
    }
    // Where the edge crosses the row whose centre is at height `row`.
    float At(float row) const { return x + slope * (row - y); }
};

// source * alpha + target * (1 - alpha), rounded, in bytes, for the two bytes of a
// pixel that the mask 0x00FF00FF picks at once: each product and its rounding fit
// in the sixteen bits of its lane, and the sum over 255 needs no division.
std::uint32_t MixLanes(std::uint32_t source, std::uint32_t target, std::uint32_t alpha) {
    constexpr std::uint32_t kLanes = 0x00FF00FFu;
    const std::uint32_t sum = source * alpha + target * (255 - alpha) + 0x00800080u;
    return ((sum + ((sum >> 8) & kLanes)) >> 8) & kLanes;
}

}  // namespace

void SoftwareRaster::SetClip(const engine::PixelRect& clip) {
    const int left = std::max(clip.x, 0);
    const int top = std::max(clip.y, 0);
    const int right = std::min(clip.x + clip.width, target_.width);
    const int bottom = std::min(clip.y + clip.height, target_.height);
    clip_ = {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

std::uint32_t SoftwareRaster::Opaque(PixelColor color) const {
    std::uint32_t pixel = (static_cast<std::uint32_t>(color.r) << target_.redShift) |
                          (static_cast<std::uint32_t>(color.g) << target_.greenShift) |
                          (static_cast<std::uint32_t>(color.b) << target_.blueShift);
    if (target_.alphaMask != 0) pixel |= 0xFFu << target_.alphaShift;
    return pixel;
}

void SoftwareRaster::FillSpan(std::uint32_t* row, int from, int to, PixelColor color, std::uint32_t opaque) const {
    if (color.a == 255) {
        std::fill(row + from, row + to, opaque);
        return;
    }
    // Each channel is mixed on its own, two at a time: the bytes at 0 and 16, then
    // those at 8 and 24. The colour's own alpha is 255, so coverage adds up and what
    // shows through keeps its share; a target without alpha keeps those bits as
    // they were.
    constexpr std::uint32_t kLanes = 0x00FF00FFu;
    const std::uint32_t alpha = color.a;
    const std::uint32_t even = opaque & kLanes;
    const std::uint32_t odd = (opaque >> 8) & kLanes;
    const std::uint32_t untouched = ~((0xFFu << target_.redShift) | (0xFFu << target_.greenShift) |
                                      (0xFFu << target_.blueShift) | target_.alphaMask);
    for (std::uint32_t* pixel = row + from; pixel != row + to; ++pixel) {
        const std::uint32_t under = *pixel;
        const std::uint32_t mixed =
            MixLanes(even, under & kLanes, alpha) | (MixLanes(odd, (under >> 8) & kLanes, alpha) << 8);
        *pixel = (mixed & ~untouched) | (under & untouched);
    }
}

void SoftwareRaster::FillRect(const engine::PixelRect& rect, PixelColor color) {
    if (color.a == 0) return;
    const int left = std::max(rect.x, clip_.x);
    const int right = std::min(rect.x + rect.width, clip_.x + clip_.width);
    const int top = std::max(rect.y, clip_.y);
    const int bottom = std::min(rect.y + rect.height, clip_.y + clip_.height);
    const std::uint32_t opaque = Opaque(color);
    for (int row = top; row < bottom && left < right; ++row) {
        FillSpan(target_.pixels + static_cast<std::ptrdiff_t>(row) * target_.pitch, left, right, color, opaque);
    }
}

void SoftwareRaster::FillTriangle(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, PixelColor color) {
    if (color.a == 0 || clip_.width <= 0 || clip_.height <= 0) return;
    if (!std::isfinite(a.x) || !std::isfinite(b.x) || !std::isfinite(c.x)) return;
    // Top to bottom: `a` highest on the screen (least y), `c` lowest.
    if (b.y < a.y) std::swap(a, b);
    if (c.y < a.y) std::swap(a, c);
    if (c.y < b.y) std::swap(b, c);
    if (!(c.y > a.y)) return;  // flat, or not a number

    const int clipRight = clip_.x + clip_.width;
    if (FirstCentreFrom(std::max({a.x, b.x, c.x})) <= clip_.x ||
        FirstCentreFrom(std::min({a.x, b.x, c.x})) >= clipRight) {
        return;
    }
    const int firstRow = std::max(FirstCentreFrom(a.y), clip_.y);
    const int endRow = std::min(FirstCentreFrom(c.y), clip_.y + clip_.height);
    if (firstRow >= endRow) return;

    const std::uint32_t opaque = Opaque(color);
    const Edge across(a, c);
    const Edge upper(a, b);
    const Edge lower(b, c);
    for (int row = firstRow; row < endRow; ++row) {
        const float y = static_cast<float>(row) + 0.5f;
        const float left = across.At(y);
        const float right = y < b.y ? upper.At(y) : lower.At(y);
        const int from = std::max(FirstCentreFrom(std::min(left, right)), clip_.x);
        const int to = std::min(FirstCentreFrom(std::max(left, right)), clipRight);
        if (from < to) {
            FillSpan(target_.pixels + static_cast<std::ptrdiff_t>(row) * target_.pitch, from, to, color, opaque);
        }
    }
}

}  // namespace backend
