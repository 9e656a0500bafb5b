/*
 * Paints the skeleton, the coin and the fight markers from flat shapes, each built on first
 * request and then kept by Cached. Later shapes cover earlier ones, so the builders work from back
 * to front. Outlined is the general tool here: it takes a finished drawing and returns a new one
 * with a widened, single-coloured copy of the shapes beneath the originals.
 */
#include "content/EnemyArt.h"

#include "content/Cached.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Math.h"

namespace content {

namespace {

using engine::Color;
using engine::ShapeRecipe;
using engine::Vec2;

using bones::kBone;
using bones::kBoneShade;
using bones::kSocket;
constexpr Color kRag = Color::Bytes(92, 70, 110);
constexpr Color kRust = Color::Bytes(150, 96, 60);
constexpr Color kBlade = Color::Bytes(170, 176, 184);
constexpr Color kGold = Color::Bytes(246, 196, 52);
constexpr Color kGoldRim = Color::Bytes(196, 140, 28);
constexpr Color kGoldShine = Color::Bytes(255, 238, 150);
constexpr Color kWhite = Color::White();

ShapeRecipe Skeleton() {
    // A lanky skeleton in a torn purple sash, a rusty cutlass raised in its left
    // (forward) hand, facing left.
    ShapeRecipe drawing;
    // Back leg and arm first, in shade.
    drawing.Rect({0.1f, 0.25f}, {0.07f, 0.48f}, kBoneShade, -6.0f);
    drawing.Rect({0.16f, 0.03f}, {0.16f, 0.06f}, kBoneShade);
    drawing.Rect({0.2f, 0.82f}, {0.06f, 0.36f}, kBoneShade, 20.0f);
    // Front leg.
    drawing.Rect({-0.06f, 0.25f}, {0.07f, 0.48f}, kBone, 6.0f);
    drawing.Rect({-0.12f, 0.03f}, {0.16f, 0.06f}, kBone);
    // Pelvis, spine and ribs.
    drawing.Ellipse({0.02f, 0.52f}, {0.3f, 0.14f}, kBone);
    drawing.Rect({0.02f, 0.78f}, {0.06f, 0.5f}, kBone);
    for (int rib = 0; rib < 4; ++rib) {
        // Ribs climb by 0.09 and narrow by 0.03: from y = 0.7 and 0.34 wide to 0.97 and 0.25 wide.
        const float y = 0.7f + 0.09f * static_cast<float>(rib);
        drawing.Ellipse({0.02f, y}, {0.34f - 0.03f * static_cast<float>(rib), 0.045f}, kBone);
    }
    drawing.Polygon({{-0.16f, 0.56f}, {0.2f, 0.56f}, {0.26f, 0.46f}, {0.08f, 0.5f}, {-0.2f, 0.44f}}, kRag);
    // Skull, with dark sockets on the side facing the player.
    drawing.Circle({-0.02f, 1.16f}, 0.17f, kBone);
    drawing.Rect({-0.06f, 1.01f}, {0.18f, 0.08f}, kBone);
    drawing.Circle({-0.1f, 1.18f}, 0.045f, kSocket);
    drawing.Circle({0.0f, 1.18f}, 0.04f, kSocket);
    drawing.Rect({-0.1f, 1.02f}, {0.1f, 0.02f}, kSocket);
    // Front arm up, the cutlass above the head.
    drawing.Rect({-0.16f, 0.86f}, {0.06f, 0.34f}, kBone, -35.0f);
    drawing.Circle({-0.26f, 1.0f}, 0.045f, kBone);
    // Leans 10 degrees to the left, which brings its lower end to about {-0.25, 1.02}, in the
    // raised hand.
    drawing.Rect({-0.3f, 1.3f}, {0.06f, 0.56f}, kBlade, 10.0f);
    drawing.Rect({-0.26f, 1.03f}, {0.16f, 0.04f}, kRust, 10.0f);
    return drawing;
}

ShapeRecipe CoinShape() {
    ShapeRecipe drawing;
    drawing.Circle({}, 0.16f, kGoldRim);
    // Smaller than the disc below by 0.03, which leaves the darker rim visible all round.
    drawing.Circle({}, 0.13f, kGold);
    drawing.Rect({0.0f, 0.0f}, {0.05f, 0.16f}, kGoldRim);
    drawing.Circle({-0.05f, 0.06f}, 0.03f, kGoldShine);
    return drawing;
}

ShapeRecipe AttackMarker() {
    // A sword, point up.
    ShapeRecipe drawing;
    drawing.Polygon({{-0.04f, -0.06f}, {0.04f, -0.06f}, {0.04f, 0.14f}, {0.0f, 0.2f}, {-0.04f, 0.14f}}, kWhite);
    drawing.Rect({0.0f, -0.08f}, {0.18f, 0.04f}, kWhite);
    drawing.Rect({0.0f, -0.14f}, {0.04f, 0.09f}, kWhite);
    drawing.Circle({0.0f, -0.19f}, 0.025f, kWhite);
    return drawing;
}

ShapeRecipe ParryMarker() {
    // A round-topped shield.
    ShapeRecipe drawing;
    drawing.Polygon({{-0.15f, 0.14f}, {0.15f, 0.14f}, {0.15f, 0.0f}, {0.0f, -0.18f}, {-0.15f, 0.0f}}, kWhite);
    return drawing;
}

ShapeRecipe MarkerBacking() {
    ShapeRecipe drawing;
    // Wide enough for either marker: the sword reaches 0.215 from the centre and the shield's
    // corners about 0.21.
    drawing.Circle({}, 0.24f, Color::Bytes(20, 24, 36, 200));
    return drawing;
}

}  // namespace

// All rims go in before any original shape, so where shapes touch or overlap the originals hide
// the rims between them and the line follows the outer silhouette. The source drawing is left
// unchanged.
ShapeRecipe Outlined(const ShapeRecipe& drawing, float thickness, Color rim) {
    ShapeRecipe outlined;
    for (const engine::Shape& shape : drawing.shapes) {
        // A fully transparent shape gets no rim, but is still copied with the originals below.
        if (shape.color.a <= 0.0f) continue;
        engine::Shape edge = shape;
        edge.color = rim;
        // The rim fades with its shape: half-transparent shapes get half the rim's opacity.
        edge.color.a = rim.a * shape.color.a;
        if (shape.kind == engine::Shape::Kind::Polygon) {
            // Each corner pushed out along the mean of its two edges' normals (mitred,
            // with a limit so that sharp points do not spike).
            const std::size_t count = shape.points.size();
            // Twice the signed area, of which only the sign is used: positive when the corners run
            // counter-clockwise. The square {0,0}, {1,0}, {1,1}, {0,1} gives 2. Without it,
            // clockwise polygons would shrink.
            float area = 0.0f;
            for (std::size_t index = 0; index < count; ++index) {
                const Vec2 a = shape.points[index];
                const Vec2 b = shape.points[(index + 1) % count];
                area += a.x * b.y - b.x * a.y;
            }
            const float outward = area >= 0.0f ? 1.0f : -1.0f;
            for (std::size_t index = 0; index < count; ++index) {
                const Vec2 previous = shape.points[(index + count - 1) % count];
                const Vec2 point = shape.points[index];
                const Vec2 next = shape.points[(index + 1) % count];
                const auto normal = [outward](Vec2 from, Vec2 to) {
                    const float dx = to.x - from.x;
                    const float dy = to.y - from.y;
                    const float length = std::sqrt(dx * dx + dy * dy);
                    // For a counter-clockwise edge from {0,0} to {1,0} this gives {0,-1}, pointing
                    // out of the shape. Two equal corners give a zero vector, which avoids a
                    // division by zero.
                    return length > 0.0f ? Vec2{outward * dy / length, -outward * dx / length} : Vec2{};
                };
                const Vec2 first = normal(previous, point);
                const Vec2 second = normal(point, next);
                Vec2 mean{first.x + second.x, first.y + second.y};
                const float meanLength = std::sqrt(mean.x * mean.x + mean.y * mean.y);
                // The two normals cancel where the outline folds back on itself, leaving no
                // direction to push; the corner keeps its place.
                if (meanLength < 1e-4f) continue;
                mean = {mean.x / meanLength, mean.y / meanLength};
                const float cosine = mean.x * first.x + mean.y * first.y;
                // Dividing by the cosine moves both edges out by the full thickness: a square
                // corner has cosine 0.71 and is pushed 1.41 times the thickness. The floor of 0.5
                // caps the push at twice the thickness, which takes effect at corners sharper than
                // 60 degrees.
                const float push = thickness / std::max(cosine, 0.5f);
                // Reads from the original points and writes to the copy, so a moved corner does
                // not disturb its neighbours.
                edge.points[index] = {point.x + mean.x * push, point.y + mean.y * push};
            }
        } else {
            // Size is the full width and height, so the thickness counts once for each side.
            edge.size = {shape.size.x + 2.0f * thickness, shape.size.y + 2.0f * thickness};
        }
        outlined.shapes.push_back(std::move(edge));
    }
    for (const engine::Shape& shape : drawing.shapes) outlined.shapes.push_back(shape);
    return outlined;
}

const ShapeRecipe& SkeletonDrawing() { return Cached<OutlinedWith<Skeleton>>(); }
const ShapeRecipe& CoinDrawing() { return Cached<CoinShape>(); }
const ShapeRecipe& AttackMarkerDrawing() { return Cached<AttackMarker>(); }
const ShapeRecipe& ParryMarkerDrawing() { return Cached<ParryMarker>(); }
const ShapeRecipe& MarkerBackingDrawing() { return Cached<MarkerBacking>(); }

}  // namespace content
