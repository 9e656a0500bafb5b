#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Renderer.h"

namespace engine {

// One filled shape of a drawing, in the local units of whatever draws it.
struct Shape {
    enum class Kind { Rectangle, Ellipse, Polygon };
    Kind kind = Kind::Rectangle;
    Color color{};
    Vec2 center{};
    Vec2 size{1.0f, 1.0f};     // rectangle and ellipse extents
    float rotation = 0.0f;     // degrees, rectangle and ellipse
    std::vector<Vec2> points;  // polygon outline, any winding, simple (not self-crossing)
};

// A drawing made of shapes, painted in order. Content builds these once; sprites and
// images point at them. The drawing is turned into triangles once, in its own local
// units, the first time it is drawn; every frame after that only moves those
// triangles to where the drawing stands. The builders below start it over; code that
// edits `shapes` directly after the drawing has been shown calls `Changed`.
struct ShapeRecipe {
    std::vector<Shape> shapes;

    ShapeRecipe& Rect(Vec2 center, Vec2 size, Color color, float rotation = 0.0f) {
        shapes.push_back({Shape::Kind::Rectangle, color, center, size, rotation, {}});
        return Changed();
    }
    ShapeRecipe& Circle(Vec2 center, float radius, Color color) {
        return Ellipse(center, {radius * 2.0f, radius * 2.0f}, color);
    }
    ShapeRecipe& Ellipse(Vec2 center, Vec2 size, Color color, float rotation = 0.0f) {
        shapes.push_back({Shape::Kind::Ellipse, color, center, size, rotation, {}});
        return Changed();
    }
    ShapeRecipe& Polygon(std::vector<Vec2> points, Color color) {
        shapes.push_back({Shape::Kind::Polygon, color, {}, {}, 0.0f, std::move(points)});
        return Changed();
    }

    // Forgets the triangles: the next draw makes them again from `shapes`.
    ShapeRecipe& Changed() {
        tessellated_ = false;
        return *this;
    }

    // The triangles of one shape, in the shape's own frame, and where that frame
    // stands in the drawing.
    struct Piece {
        Affine place;
        std::uint32_t first = 0;  // index into `Triangles().vertices`
        std::uint32_t count = 0;
        Vec2 low{};  // the box around the piece, in the drawing's units
        Vec2 high{};
    };
    struct Tessellation {
        std::vector<Vertex> vertices;  // the shapes' own colours
        std::vector<Piece> pieces;     // in painting order; fully transparent shapes left out
        Vec2 low{};                    // the corners of a box, in the drawing's units,
        Vec2 high{};                   // that holds every triangle
    };
    // The drawing's triangles, made now if `shapes` changed since they were made.
    const Tessellation& Triangles() const;
    // Counts the times the triangles were made: a drawing that did not change
    // shape keeps its number from frame to frame.
    std::uint32_t revision() const { return revision_; }

private:
    mutable Tessellation triangles_;
    mutable std::uint32_t revision_ = 0;
    mutable bool tessellated_ = false;
    // What the triangles were made from, so that a direct edit of `shapes` that
    // adds, removes or moves its storage is noticed without `Changed`.
    mutable std::size_t tessellatedCount_ = 0;
    mutable const Shape* tessellatedData_ = nullptr;
};

}  // namespace engine
