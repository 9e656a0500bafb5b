/*
 * Draws triangles and rectangles into small in-memory buffers and compares the resulting 32-bit
 * words with values worked out by hand or in exact integer arithmetic. The tests cover which
 * pixels a shape takes, shared edges, clipping, blending in several channel layouts, and
 * degenerate input. Most go through a canvas that owns the pixels and hands out a raster pointing
 * into them, so the canvas has to outlive the raster. The layout test wraps a single local word
 * instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/backend/SoftwareRaster.h"
#include "platform/engine/ShapeRecipe.h"

namespace {

using backend::PixelColor;
using backend::SoftwareRaster;
using engine::Vec2;

constexpr std::uint32_t kBlack = 0xFF000000u;

// A small target of ARGB pixels, cleared to opaque black.
struct Canvas {
    int width;
    int height;
    std::vector<std::uint32_t> pixels;

    Canvas(int width, int height)
        : width(width), height(height), pixels(static_cast<std::size_t>(width * height), kBlack) {}

    SoftwareRaster Raster() {
        backend::PixelTarget target;
        target.pixels = pixels.data();
        // Pitch counts pixels here, not bytes, and equals the width, so rows follow each other
        // without gaps, which the index in At relies on.
        target.pitch = width;
        target.width = width;
        target.height = height;
        // The channel shifts keep their defaults; the expected words in the tests count on red at
        // bit 16, as Red does.
        target.alphaMask = 0xFF000000u;
        SoftwareRaster raster(target);
        raster.SetClip({0, 0, width, height});
        return raster;
    }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    int Red(int x, int y) const { return static_cast<int>((At(x, y) >> 16) & 0xFFu); }
};

TEST(SoftwareRasterTest, APixelIsTheTrianglesWhenItsCentreIsInside) {
    Canvas canvas(8, 8);
    SoftwareRaster raster = canvas.Raster();
    // Centres at x = 1.5 .. 4.5 and y = 1.5, 2.5 fall inside.
    const Vec2 low{1.4f, 1.4f};
    // The lower edge at 3.2 stops short of the centre of row 3 at 3.5, while the right edge passes
    // the centre of column 4 at 4.5.
    const Vec2 high{4.6f, 3.2f};
    // The two triangles share the diagonal from low to high and together make the rectangle.
    // Opaque red hides a pixel filled twice, so this test is about coverage alone.
    raster.FillTriangle(low, {high.x, low.y}, high, {255, 0, 0, 255});
    raster.FillTriangle(low, high, {low.x, high.y}, {255, 0, 0, 255});
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 1 && x <= 4 && y >= 1 && y <= 2;
            EXPECT_EQ(canvas.At(x, y), inside ? 0xFFFF0000u : kBlack) << x << "," << y;
        }
    }
}

// See-through shapes made of many triangles (a square cut along its diagonal, an
// ellipse's slabs, a polygon's ears) must blend every pixel exactly once: a pixel
// taken by two triangles would show as a darker seam, one taken by none as a gap.
TEST(SoftwareRasterTest, TrianglesThatShareEdgesBlendEachPixelOnce) {
    struct Case {
        const char* name;
        engine::ShapeRecipe drawing;
        Vec2 scale;
        Vec2 offset;
    };
    std::vector<Case> cases;
    cases.push_back({"square",
                     engine::ShapeRecipe().Rect({}, {10.0f, 10.0f}, engine::Color::White()),
                     {2.3f, 2.3f},
                     {20.37f, 19.81f}});
    cases.push_back({"ellipse",
                     engine::ShapeRecipe().Ellipse({}, {30.0f, 18.0f}, engine::Color::White()),
                     {1.0f, 1.0f},
                     {20.5f, 20.25f}});
    cases.push_back({"turned ellipse",
                     engine::ShapeRecipe().Ellipse({}, {28.0f, 9.0f}, engine::Color::White(), 33.0f),
                     {1.0f, 1.0f},
                     {20.13f, 20.77f}});
    // The corner at (-4, 2) bends inwards, so a plain fan from the first corner would fold over
    // itself and fill some pixels twice.
    cases.push_back(
        {"polygon",
         engine::ShapeRecipe().Polygon(
             {{-15.0f, -10.0f}, {12.0f, -14.0f}, {16.0f, 3.0f}, {0.0f, 15.0f}, {-4.0f, 2.0f}, {-14.0f, 6.0f}},
             engine::Color::White()),
         {1.0f, 1.0f},
         {20.6f, 20.4f}});
    for (const Case& test : cases) {
        Canvas canvas(41, 41);
        SoftwareRaster raster = canvas.Raster();
        const engine::ShapeRecipe::Tessellation& triangles = test.drawing.Triangles();
        for (const engine::ShapeRecipe::Piece& piece : triangles.pieces) {
            // Vertices are taken in runs of three; index + 2 must stay inside the piece, so a
            // leftover of one or two is not read as a triangle.
            for (std::uint32_t index = piece.first; index + 2 < piece.first + piece.count; index += 3) {
                Vec2 corners[3];
                for (int corner = 0; corner < 3; ++corner) {
                    const Vec2 local =
                        piece.place.Apply(triangles.vertices[index + static_cast<std::uint32_t>(corner)].position);
                    corners[corner] = {local.x * test.scale.x + test.offset.x, local.y * test.scale.y + test.offset.y};
                }
                // One coat of alpha 128 over black gives red 128. A second would give (255 * 128 +
                // 128 * 127) / 255, about 192, which the check below rejects.
                raster.FillTriangle(corners[0], corners[1], corners[2], {255, 255, 255, 128});
            }
        }
        int covered = 0;
        for (int y = 0; y < canvas.height; ++y) {
            for (int x = 0; x < canvas.width; ++x) {
                const int red = canvas.Red(x, y);
                ASSERT_TRUE(red == 0 || red == 128) << test.name << ": pixel " << x << "," << y << " is " << red;
                covered += red == 128 ? 1 : 0;
            }
        }
        // An untouched canvas would pass the loop above, since 0 is allowed there, so some pixels
        // must have been drawn.
        EXPECT_GT(covered, 40) << test.name;
    }
}

TEST(SoftwareRasterTest, BlendsSourceOverAndKeepsToTheClip) {
    Canvas canvas(6, 6);
    SoftwareRaster raster = canvas.Raster();
    raster.SetClip({2, 2, 2, 2});
    // The corners lie far outside the buffer, so the triangle covers all 36 pixels and the clip
    // alone decides which ones change.
    raster.FillTriangle({-100.0f, -100.0f}, {100.0f, -100.0f}, {0.0f, 100.0f}, {255, 255, 255, 64});
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 2 && x < 4 && y >= 2 && y < 4;
            // A quarter of white over black, rounded: 64; alpha stays whole.
            EXPECT_EQ(canvas.At(x, y), inside ? 0xFF404040u : kBlack) << x << "," << y;
        }
    }
    // The rectangle asks for the whole canvas, which shows that the clip set earlier still holds
    // and binds rectangles too.
    raster.FillRect({0, 0, 6, 6}, {0, 0, 255, 255});
    EXPECT_EQ(canvas.At(2, 2), 0xFF0000FFu);
    EXPECT_EQ(canvas.At(1, 1), kBlack);
}

// Each channel comes out as the rounded source-over of its own bytes, whatever the
// order of the channels, and a target without alpha keeps its spare byte.
TEST(SoftwareRasterTest, BlendsEachChannelOnItsOwnInAnyLayout) {
    struct Layout {
        const char* name;
        // Left shifts in bits; with an alphaMask of 0 the alpha shift locates the spare byte.
        int red, green, blue, alpha;
        std::uint32_t alphaMask;
    };
    const Layout layouts[] = {
        {"ARGB", 16, 8, 0, 24, 0xFF000000u},
        {"ABGR", 0, 8, 16, 24, 0xFF000000u},
        {"RGBA", 24, 16, 8, 0, 0x000000FFu},
        {"XRGB, spare byte kept", 16, 8, 0, 24, 0},
    };
    // Rounds n / 255 to the nearest integer as (2n + 255) / 510. Source 255 over 37 at alpha 1
    // gives n = 9653, and 19561 / 510 is 38. A tie cannot occur because 255 is odd.
    const auto rounded = [](int source, int under, int alpha) {
        return (2 * (source * alpha + under * (255 - alpha)) + 255) / 510;
    };
    const PixelColor sources[] = {{255, 0, 128, 0}, {1, 254, 77, 0}, {200, 13, 255, 0}};
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        for (const PixelColor source : sources) {
            for (int alpha = 1; alpha < 255; ++alpha) {
                const int under[4] = {37, 250, 3, 129};  // red, green, blue, alpha (or spare)
                const int spareShift = layout.alpha;
                // The casts to unsigned keep 129 << 24 from overflowing a signed int.
                std::uint32_t pixel = static_cast<std::uint32_t>(under[0]) << layout.red |
                                      static_cast<std::uint32_t>(under[1]) << layout.green |
                                      static_cast<std::uint32_t>(under[2]) << layout.blue |
                                      static_cast<std::uint32_t>(under[3]) << spareShift;
                backend::PixelTarget target{
                    &pixel, 1, 1, 1, layout.red, layout.green, layout.blue, layout.alpha, layout.alphaMask};
                SoftwareRaster raster(target);
                raster.SetClip({0, 0, 1, 1});
                PixelColor color = source;
                color.a = static_cast<std::uint8_t>(alpha);
                raster.FillRect({0, 0, 1, 1}, color);
                const auto at = [&pixel](int shift) { return static_cast<int>((pixel >> shift) & 0xFFu); };
                ASSERT_EQ(at(layout.red), rounded(source.r, under[0], alpha)) << "alpha " << alpha;
                ASSERT_EQ(at(layout.green), rounded(source.g, under[1], alpha)) << "alpha " << alpha;
                ASSERT_EQ(at(layout.blue), rounded(source.b, under[2], alpha)) << "alpha " << alpha;
                // Alpha blends as if the source byte were 255: alpha 128 over 129 gives 49023 /
                // 255, rounded to 192. Without a mask the byte must still be 129.
                ASSERT_EQ(at(spareShift), layout.alphaMask != 0 ? rounded(255, under[3], alpha) : under[3])
                    << "alpha " << alpha;
            }
        }
    }
}

TEST(SoftwareRasterTest, ShapesFarOffOrBrokenDrawNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Finite as a float, even doubled, but its square overflows to infinity and its value is far
    // outside the range of int.
    const float huge = 1.0e30f;
    struct Case {
        Vec2 a, b, c;
    };
    const Case cases[] = {
        {{nan, 1.0f}, {4.0f, 1.0f}, {2.0f, 4.0f}},         // not a number
        {{1.0f, nan}, {4.0f, 1.0f}, {2.0f, 4.0f}},         // not a number
        {{1.0f, 1.0f}, {4.0f, 1.0f}, {2.0f, 1.0f}},        // flat
        {{huge, huge}, {huge, -huge}, {huge * 2, 0.0f}},   // far to the right
        {{-50.0f, 1.0f}, {-40.0f, 1.0f}, {-45.0f, 5.0f}},  // off the left edge
    };
    for (const Case& test : cases) {
        Canvas canvas(6, 6);
        canvas.Raster().FillTriangle(test.a, test.b, test.c, {255, 255, 255, 255});
        for (const std::uint32_t pixel : canvas.pixels) ASSERT_EQ(pixel, kBlack);
    }
}

}  // namespace
