#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {

// A number's bits, for a kept result that must be the one worked out afresh: equal
// values can differ in their bits (+0 and -0), and so can what follows from them.
inline std::uint32_t BitsOf(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
inline std::uint64_t BitsOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vec2 operator+(Vec2 other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2 operator-(Vec2 other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2& operator+=(Vec2 other) {
        x += other.x;
        y += other.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 other) {
        x -= other.x;
        y -= other.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    // A vector of length zero stays zero instead of being divided by zero.
    Vec2 Normalized() const {
        const float length = Length();
        return length > 0.0f ? Vec2{x / length, y / length} : Vec2{};
    }
};

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(Color other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    // A colour given in 0..255 channels, as artists usually write them.
    static constexpr Color Bytes(int red, int green, int blue, int alpha = 255) {
        return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
    }
};

// A 2D affine map: [a c tx; b d ty]. Used for the object hierarchy and for drawing.
struct Affine {
    // (a, b) is where the x unit vector lands, (c, d) where the y unit vector lands, and (tx, ty)
    // where the origin lands. The defaults leave every point in place.
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    static Affine Compose(Vec2 translation, float rotationDegrees, Vec2 scale) {
        // Most objects never turn: skip the trigonometry for them.
        if (rotationDegrees == 0.0f) return {scale.x, 0.0f, 0.0f, scale.y, translation.x, translation.y};
        constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
        const float cosine = std::cos(rotationDegrees * kDegreesToRadians);
        const float sine = std::sin(rotationDegrees * kDegreesToRadians);
        return {cosine * scale.x, sine * scale.x, -sine * scale.y, cosine * scale.y, translation.x, translation.y};
    }

    constexpr Vec2 Apply(Vec2 point) const { return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty}; }
    constexpr Vec2 ApplyToVector(Vec2 vector) const {
        return {a * vector.x + c * vector.y, b * vector.x + d * vector.y};
    }
    constexpr Affine operator*(const Affine& inner) const {
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
                b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    Affine Inverse() const {
        const float determinant = a * d - b * c;
        if (determinant == 0.0f) return {};
        const float inv = 1.0f / determinant;
        const float ia = d * inv, ib = -b * inv, ic = -c * inv, id = a * inv;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Length of the mapped x and y unit vectors: how much the map scales along each axis.
    Vec2 AxisScale() const {
        if (b == 0.0f && c == 0.0f) return {std::fabs(a), std::fabs(d)};
        return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)};
    }
};

}  // namespace engine
