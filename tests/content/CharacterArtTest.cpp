/*
 * Checks the drawings of the catalogue's characters and weapons by their geometry, without
 * rendering anything. The tests fetch a ShapeRecipe by item number, BoundsOf folds its shapes into
 * one upright box, and that box is compared with the limits a figure or a weapon has to keep.
 * SameShapes compares drawings in pairs to find two items that look alike. The last test compares
 * addresses instead, to see which numbers share a drawing. The tests hold no common state, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "content/CharacterArt.h"
#include "state/Catalogue.h"

namespace {

using engine::Shape;
using engine::ShapeRecipe;
using engine::Vec2;
using game::Catalogue;

// Starts inside out, with infinities on the wrong sides, so that the first point added sets all
// four edges. With no point added it contains nothing, and its top is minus infinity.
struct Bounds {
    float left = std::numeric_limits<float>::infinity();
    float right = -std::numeric_limits<float>::infinity();
    float bottom = std::numeric_limits<float>::infinity();
    float top = -std::numeric_limits<float>::infinity();

    void Add(Vec2 point) {
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        bottom = std::min(bottom, point.y);
        top = std::max(top, point.y);
    }
    // The edges count as inside. A positive margin widens the box on every side.
    bool Contains(Vec2 point, float margin) const {
        return point.x >= left - margin && point.x <= right + margin && point.y >= bottom - margin &&
               point.y <= top + margin;
    }
};

// The corners of each shape's box (rotated), or its outline: enough for extents.
Bounds BoundsOf(const ShapeRecipe& drawing) {
    Bounds bounds;
    for (const Shape& shape : drawing.shapes) {
        if (shape.kind == Shape::Kind::Polygon) {
            // Outline points go in as they stand: neither centre nor rotation is applied to them.
            for (const Vec2 point : shape.points) bounds.Add(point);
            continue;
        }
        // Rotation is in degrees and turns anticlockwise with y up. A box of 2 by 1 turned by 90
        // has its corner (1, 0.5) moved to (-0.5, 1), so it measures 1 wide and 2 high.
        const float radians = shape.rotation * 3.14159265f / 180.0f;
        const float cosine = std::cos(radians);
        const float sine = std::sin(radians);
        for (const float sx : {-0.5f, 0.5f}) {
            for (const float sy : {-0.5f, 0.5f}) {
                const Vec2 corner{sx * shape.size.x, sy * shape.size.y};
                bounds.Add({shape.center.x + corner.x * cosine - corner.y * sine,
                            shape.center.y + corner.x * sine + corner.y * cosine});
            }
        }
    }
    return bounds;
}

// Shapes are compared position by position, so the same shapes in another order count as
// different. Rotation is not compared: two drawings that differ in nothing else count as the same.
bool SameShapes(const ShapeRecipe& first, const ShapeRecipe& second) {
    if (first.shapes.size() != second.shapes.size()) return false;
    for (std::size_t index = 0; index < first.shapes.size(); ++index) {
        const Shape& a = first.shapes[index];
        const Shape& b = second.shapes[index];
        if (a.kind != b.kind || !(a.color == b.color) || !(a.center == b.center) || !(a.size == b.size) ||
            a.points != b.points) {
            return false;
        }
    }
    return true;
}

// Fewer than three points enclose no area. Shapes of other kinds pass whatever their points hold.
bool AllPolygonsHaveThreePoints(const ShapeRecipe& drawing) {
    return std::all_of(drawing.shapes.begin(), drawing.shapes.end(), [](const Shape& shape) {
        return shape.kind != Shape::Kind::Polygon || shape.points.size() >= 3;
    });
}

TEST(CharacterArt, CharactersStandOnTheirFeetAtAboutOnePointSixUnits) {
    for (const auto& character : Catalogue::characters) {
        SCOPED_TRACE(character.name);
        const ShapeRecipe& drawing = content::CharacterDrawing(character.number);
        // Has to stop the test here, since the bounds of an empty drawing are infinities and the
        // checks below would only report nonsense.
        ASSERT_FALSE(drawing.shapes.empty());
        EXPECT_TRUE(AllPolygonsHaveThreePoints(drawing));
        const Bounds bounds = BoundsOf(drawing);
        EXPECT_NEAR(bounds.bottom, 0.0f, 0.05f) << "feet on y = 0";
        EXPECT_GE(bounds.top, 1.35f);
        EXPECT_LE(bounds.top, 1.8f);
        EXPECT_LE(bounds.right - bounds.left, 1.4f) << "fits its place on the left of the field";
        // The hand that holds the weapon is on the figure, on its front (right) side.
        const Vec2 hand = content::CharacterHandPosition(character.number);
        EXPECT_GT(hand.x, 0.0f);
        EXPECT_TRUE(bounds.Contains(hand, 0.0f));
    }
}

TEST(CharacterArt, WeaponsAreHeldAtTheOriginAndReachUpAndForward) {
    for (const auto& weapon : Catalogue::weapons) {
        SCOPED_TRACE(weapon.name);
        const ShapeRecipe& drawing = content::WeaponDrawing(weapon.number);
        ASSERT_FALSE(drawing.shapes.empty());
        EXPECT_TRUE(AllPolygonsHaveThreePoints(drawing));
        const Bounds bounds = BoundsOf(drawing);
        // The small margin lets the grip's edge miss the origin by up to 0.02.
        EXPECT_TRUE(bounds.Contains({0.0f, 0.0f}, 0.02f)) << "the grip is at the hand";
        EXPECT_GE(bounds.top, 0.3f);
        EXPECT_LE(bounds.top, 1.2f);
        EXPECT_GT(bounds.right, 0.1f) << "leans towards the enemies";
        // The weapon reaches further right than left of the hand: with its left edge at -0.2, its
        // right edge must lie beyond 0.2.
        EXPECT_GT(bounds.right, -bounds.left);
    }
}

TEST(CharacterArt, NoTwoItemsLookTheSame) {
    for (int first = 0; first < Catalogue::kCharacterCount; ++first) {
        // Starting after `first` takes each pair once and never sets an item against itself: three
        // items give 0-1, 0-2 and 1-2.
        for (int second = first + 1; second < Catalogue::kCharacterCount; ++second) {
            EXPECT_FALSE(SameShapes(content::CharacterDrawing(first), content::CharacterDrawing(second)))
                << "characters " << first << " and " << second;
        }
    }
    for (int first = 0; first < Catalogue::kWeaponCount; ++first) {
        for (int second = first + 1; second < Catalogue::kWeaponCount; ++second) {
            EXPECT_FALSE(SameShapes(content::WeaponDrawing(first), content::WeaponDrawing(second)))
                << "weapons " << first << " and " << second;
        }
    }
}

TEST(CharacterArt, NumbersOutsideTheCatalogueDrawTheStartingItem) {
    // Addresses are compared, so a number outside the range must give the very same object as
    // number 0, not an equal copy. Weapon 18 still has a drawing of its own while 19 falls back,
    // which pins the upper end of the range.
    EXPECT_EQ(&content::CharacterDrawing(8), &content::CharacterDrawing(0));
    EXPECT_EQ(&content::CharacterDrawing(-3), &content::CharacterDrawing(0));
    EXPECT_EQ(&content::WeaponDrawing(19), &content::WeaponDrawing(0));
    EXPECT_NE(&content::WeaponDrawing(18), &content::WeaponDrawing(0));
}

}  // namespace
