#include "platform/engine/ShapeRecipe.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {

namespace {
constexpr int kEllipseSegments = 40;
constexpr float kPi = 3.14159265358979f;

void PushTriangle(std::vector<Vertex>& out, Vec2 a, Vec2 b, Vec2 c, Color color) {
    out.push_back({a, color});
    out.push_back({b, color});
    out.push_back({c, color});
}

float Cross(Vec2 origin, Vec2 a, Vec2 b) {
    return (a.x - origin.x) * (b.y - origin.y) - (a.y - origin.y) * (b.x - origin.x);
}

bool InTriangle(Vec2 point, Vec2 a, Vec2 b, Vec2 c) {
    const float first = Cross(a, b, point);
    const float second = Cross(b, c, point);
    const float third = Cross(c, a, point);
    return first >= 0.0f && second >= 0.0f && third >= 0.0f;
}

// Ear clipping of a simple polygon. Its triangles stay right under any map that
// does not flatten the drawing, so this runs once, in the drawing's own units.
void AppendPolygon(const std::vector<Vec2>& points, Color color, std::vector<Vertex>& out) {
    const std::size_t count = points.size();
    if (count < 3) return;
    std::vector<std::size_t> remaining(count);
    std::iota(remaining.begin(), remaining.end(), std::size_t{0});
    float area = 0.0f;
    for (std::size_t index = 0; index < count; ++index) {
        const Vec2 a = points[index];
        const Vec2 b = points[(index + 1) % count];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0.0f) std::reverse(remaining.begin(), remaining.end());
    std::size_t guard = count * count;
    while (remaining.size() > 3 && guard-- > 0) {
        bool clipped = false;
        const std::size_t size = remaining.size();
        for (std::size_t index = 0; index < size; ++index) {
            const Vec2 a = points[remaining[(index + size - 1) % size]];
            const Vec2 b = points[remaining[index]];
            const Vec2 c = points[remaining[(index + 1) % size]];
            if (Cross(a, b, c) <= 0.0f) continue;
            bool containsOther = false;
            for (std::size_t other = 0; other < size && !containsOther; ++other) {
                if (other == index || other == (index + 1) % size || other == (index + size - 1) % size) continue;
                containsOther = InTriangle(points[remaining[other]], a, b, c);
            }
            if (containsOther) continue;
            PushTriangle(out, a, b, c, color);
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(index));
            clipped = true;
            break;
        }
        if (!clipped) break;
    }
    if (remaining.size() >= 3) {
        // Whatever is left (nearly straight or odd outlines) is drawn as a fan.
        for (std::size_t index = 1; index + 1 < remaining.size(); ++index) {
            PushTriangle(out, points[remaining[0]], points[remaining[index]], points[remaining[index + 1]], color);
        }
    }
}
// A shape's triangles in its own frame (centred, unturned), so that a frame only
// has to place them: the drawing's map times the shape's place, as if each shape
// were drawn afresh.
void TessellateShape(const Shape& shape, std::vector<Vertex>& out) {
    switch (shape.kind) {
        case Shape::Kind::Rectangle: {
            const Vec2 half = shape.size * 0.5f;
            const Vec2 a{-half.x, -half.y};
            const Vec2 b{half.x, -half.y};
            const Vec2 c{half.x, half.y};
            const Vec2 d{-half.x, half.y};
            PushTriangle(out, a, b, c, shape.color);
            PushTriangle(out, a, c, d, shape.color);
            break;
        }
        case Shape::Kind::Ellipse: {
            // The outline's points pair up across the ellipse, one on each side at the
            // same height, and the ellipse is drawn as the stack of slabs between those
            // pairs, bottom to top. A software rasteriser walks each triangle's
            // bounding box: slabs waste far less of theirs than a fan from the centre
            // does (about twice the ellipse's area against five times).
            const Vec2 radius = shape.size * 0.5f;
            constexpr int kLevels = kEllipseSegments / 2;
            const auto rightAt = [&](int level) {
                const float angle = kPi * (static_cast<float>(level) / kLevels - 0.5f);
                return Vec2{std::cos(angle) * radius.x, std::sin(angle) * radius.y};
            };
            Vec2 lowRight{0.0f, -radius.y};
            for (int level = 1; level <= kLevels; ++level) {
                const Vec2 highRight = level == kLevels ? Vec2{0.0f, radius.y} : rightAt(level);
                const Vec2 lowLeft{-lowRight.x, lowRight.y};
                const Vec2 highLeft{-highRight.x, highRight.y};
                if (level > 1) PushTriangle(out, lowLeft, lowRight, highRight, shape.color);
                if (level < kLevels) PushTriangle(out, lowLeft, highRight, highLeft, shape.color);
                lowRight = highRight;
            }
            break;
        }
        case Shape::Kind::Polygon: AppendPolygon(shape.points, shape.color, out); break;
    }
}
}  // namespace

const ShapeRecipe::Tessellation& ShapeRecipe::Triangles() const {
    if (!tessellated_ || tessellatedCount_ != shapes.size() || tessellatedData_ != shapes.data()) {
        triangles_.vertices.clear();
        triangles_.pieces.clear();
        for (const Shape& shape : shapes) {
            if (shape.color.a <= 0.0f) continue;
            Piece piece;
            // Polygons are outlined in the drawing's own units already.
            if (shape.kind != Shape::Kind::Polygon)
                piece.place = Affine::Compose(shape.center, shape.rotation, {1.0f, 1.0f});
            piece.first = static_cast<std::uint32_t>(triangles_.vertices.size());
            TessellateShape(shape, triangles_.vertices);
            piece.count = static_cast<std::uint32_t>(triangles_.vertices.size()) - piece.first;
            triangles_.pieces.push_back(piece);
        }
        bool first = true;
        for (Piece& piece : triangles_.pieces) {
            for (std::uint32_t index = piece.first; index < piece.first + piece.count; ++index) {
                const Vec2 point = piece.place.Apply(triangles_.vertices[index].position);
                const bool firstOfPiece = index == piece.first;
                piece.low = firstOfPiece ? point : Vec2{std::min(piece.low.x, point.x), std::min(piece.low.y, point.y)};
                piece.high =
                    firstOfPiece ? point : Vec2{std::max(piece.high.x, point.x), std::max(piece.high.y, point.y)};
            }
            if (piece.count == 0) continue;
            triangles_.low =
                first ? piece.low
                      : Vec2{std::min(triangles_.low.x, piece.low.x), std::min(triangles_.low.y, piece.low.y)};
            triangles_.high =
                first ? piece.high
                      : Vec2{std::max(triangles_.high.x, piece.high.x), std::max(triangles_.high.y, piece.high.y)};
            first = false;
        }
        tessellated_ = true;
        tessellatedCount_ = shapes.size();
        tessellatedData_ = shapes.data();
        ++revision_;
    }
    return triangles_;
}

}  // namespace engine
