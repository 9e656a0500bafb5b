#pragma once

#include <vector>

#include "platform/engine/Math.h"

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
// images point at them.
struct ShapeRecipe {
    std::vector<Shape> shapes;

    ShapeRecipe& Rect(Vec2 center, Vec2 size, Color color, float rotation = 0.0f) {
        shapes.push_back({Shape::Kind::Rectangle, color, center, size, rotation, {}});
        return *this;
    }
    ShapeRecipe& Circle(Vec2 center, float radius, Color color) {
        return Ellipse(center, {radius * 2.0f, radius * 2.0f}, color);
    }
    ShapeRecipe& Ellipse(Vec2 center, Vec2 size, Color color, float rotation = 0.0f) {
        shapes.push_back({Shape::Kind::Ellipse, color, center, size, rotation, {}});
        return *this;
    }
    ShapeRecipe& Polygon(std::vector<Vec2> points, Color color) {
        shapes.push_back({Shape::Kind::Polygon, color, {}, {}, 0.0f, std::move(points)});
        return *this;
    }
};

}  // namespace engine
