/*
 * Builds the pictures of five enemies as lists of coloured shapes, six drawings in all, since the
 * ghoul takes two. Each private function fills a fresh recipe and returns it by value; the public
 * accessors at the end name that function as a template argument, so the outlining and caching
 * wrap it without any call here. Shapes are listed back to front, so the order of the calls
 * decides what hides what. Negative x is the enemy's front, which is why faces, hands and weapon
 * points sit left of zero. The numbers also have to agree with the colliders and marker heights
 * that the enemy templates set separately.
 */
#include "content/EnemyKindsArt.h"

#include <cmath>

#include "content/Cached.h"
#include "content/EnemyArt.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/World.h"

namespace content {

namespace {

using engine::Color;
using engine::ShapeRecipe;
using engine::Vec2;

using bones::kBone;
using bones::kBoneShade;
using bones::kSocket;
// Also the metal of both the helmet and the shield face; the shield's rim and cross bars take the
// darker tone below so that they show against it.
constexpr Color kIron = Color::Bytes(74, 96, 128);
constexpr Color kIronRim = Color::Bytes(46, 58, 78);
constexpr Color kBrass = Color::Bytes(214, 170, 60);
// Shared by the arrow and the shield skeleton's spear, as is the arrowhead grey, so a change of
// either recolours both enemies.
constexpr Color kShaft = Color::Bytes(140, 92, 50);
constexpr Color kArrowHead = Color::Bytes(176, 184, 194);
constexpr Color kFeather = Color::Bytes(214, 52, 44);
constexpr Color kFeatherLight = Color::Bytes(250, 238, 226);
// Used for the ghoul's body and for the arms in its second drawing, which keeps the two sprites
// matching.
constexpr Color kGhoul = Color::Bytes(118, 204, 132);
constexpr Color kGhoulShade = Color::Bytes(70, 150, 96);
constexpr Color kGhoulHood = Color::Bytes(40, 92, 62);
constexpr Color kGhoulGlow = Color::Bytes(236, 255, 120);
constexpr Color kSquid = Color::Bytes(182, 72, 168);
constexpr Color kSquidShade = Color::Bytes(130, 44, 124);
constexpr Color kSquidSpot = Color::Bytes(222, 128, 210);
constexpr Color kEyeWhite = Color::Bytes(250, 246, 236);
constexpr Color kPupil = Color::Bytes(20, 16, 24);
constexpr Color kShark = Color::Bytes(92, 118, 150);
constexpr Color kSharkShade = Color::Bytes(64, 84, 112);
constexpr Color kBelly = Color::Bytes(232, 236, 240);
constexpr Color kGum = Color::Bytes(150, 40, 50);
constexpr Color kTooth = Color::Bytes(255, 255, 250);
constexpr Color kBandana = Color::Bytes(200, 40, 40);

ShapeRecipe Arrow() {
    // A long arrow at chest height, point first (left), red and white fletching.
    ShapeRecipe drawing;
    // Every part is placed relative to this height, so the arrow moves as one. The fletching tops
    // out at 0.85, inside the template's collider, which ends at 0.9.
    const float y = 0.7f;
    // Rectangles take a centre and a full size: this one runs from x = -0.41 to 0.45, so its front
    // end tucks 0.01 under the arrowhead's base at -0.4.
    drawing.Rect({0.02f, y}, {0.86f, 0.05f}, kShaft);
    drawing.Polygon({{-0.56f, y}, {-0.4f, y + 0.09f}, {-0.4f, y - 0.09f}}, kArrowHead);
    drawing.Polygon({{0.26f, y}, {0.46f, y + 0.15f}, {0.54f, y + 0.15f}, {0.4f, y}}, kFeather);
    drawing.Polygon({{0.26f, y}, {0.4f, y}, {0.54f, y - 0.15f}, {0.46f, y - 0.15f}}, kFeather);
    drawing.Rect({0.34f, y + 0.05f}, {0.05f, 0.06f}, kFeatherLight);
    drawing.Rect({0.34f, y - 0.05f}, {0.05f, 0.06f}, kFeatherLight);
    return drawing;
}

ShapeRecipe Ghoul() {
    // A hooded wraith hovering off the deck, its robe trailing into tatters.
    ShapeRecipe drawing;
    // The hem zigzags between about 0.35 and 0.2, and its lowest point, 0.18, stays above y = 0 so
    // that the figure seems to float.
    drawing.Polygon({{-0.22f, 1.25f},
                     {0.24f, 1.25f},
                     {0.34f, 0.35f},
                     {0.22f, 0.22f},
                     {0.12f, 0.36f},
                     {0.02f, 0.18f},
                     {-0.08f, 0.34f},
                     {-0.18f, 0.2f},
                     {-0.3f, 0.36f}},
                    kGhoulShade);
    drawing.Ellipse({0.0f, 0.82f}, {0.48f, 0.8f}, kGhoul);
    drawing.Circle({-0.02f, 1.3f}, 0.22f, kGhoulHood);
    // The face is left blank on purpose: the eyes belong to the claws drawing, painted one layer
    // higher.
    drawing.Circle({-0.07f, 1.28f}, 0.15f, kSocket);
    return drawing;
}

ShapeRecipe GhoulClaws() {
    // Two glowing eyes in the hood, and the long-fingered hands reaching forward.
    ShapeRecipe drawing;
    // Both eyes must stay inside the hood's dark opening, centred at (-0.07, 1.28) with radius
    // 0.15. The claws child sits at its parent's origin, so the two drawings share coordinates and
    // have to be moved together.
    drawing.Circle({-0.13f, 1.3f}, 0.035f, kGhoulGlow);
    drawing.Circle({-0.03f, 1.3f}, 0.035f, kGhoulGlow);
    for (int hand = 0; hand < 2; ++hand) {
        // The hands are at 0.9 and 0.74. Fingers spread 0.05 either side, so the upper hand's
        // lowest is at 0.85 and the lower hand's highest at 0.79, and they don't run together.
        const float y = 0.9f - 0.16f * static_cast<float>(hand);
        drawing.Rect({-0.32f, y}, {0.3f, 0.07f}, kGhoul, -8.0f);
        for (int finger = 0; finger < 3; ++finger) {
            drawing.Rect({-0.52f, y + 0.05f - 0.05f * static_cast<float>(finger)}, {0.14f, 0.025f}, kGhoulGlow);
        }
    }
    return drawing;
}

ShapeRecipe ShieldSkeleton() {
    // A stocky skeleton in a horned helmet, crouched behind a big round iron shield
    // with a brass boss, a short spear over its shoulder.
    ShapeRecipe drawing;
    // Comes first so that the body covers it. The spearhead's points are fixed numbers, so a new
    // tilt or length here means moving them too.
    drawing.Rect({0.24f, 1.0f}, {0.05f, 1.2f}, kShaft, 15.0f);
    drawing.Polygon({{0.38f, 1.62f}, {0.42f, 1.52f}, {0.33f, 1.5f}}, kArrowHead);
    drawing.Rect({0.12f, 0.25f}, {0.08f, 0.48f}, kBoneShade, -6.0f);
    drawing.Rect({-0.02f, 0.25f}, {0.08f, 0.48f}, kBone, 6.0f);
    drawing.Rect({0.06f, 0.78f}, {0.08f, 0.5f}, kBone);
    for (int rib = 0; rib < 3; ++rib) {
        drawing.Ellipse({0.08f, 0.72f + 0.1f * static_cast<float>(rib)}, {0.34f, 0.05f}, kBone);
    }
    drawing.Circle({0.02f, 1.18f}, 0.18f, kBone);
    drawing.Circle({-0.07f, 1.2f}, 0.045f, kSocket);
    // The helmet with its horns.
    drawing.Ellipse({0.02f, 1.3f}, {0.42f, 0.2f}, kIron);
    drawing.Polygon({{-0.17f, 1.34f}, {-0.32f, 1.58f}, {-0.1f, 1.38f}}, kBoneShade);
    drawing.Polygon({{0.21f, 1.34f}, {0.36f, 1.58f}, {0.14f, 1.38f}}, kBoneShade);
    // The shield, in front, from the knees to the chin.
    drawing.Circle({-0.18f, 0.72f}, 0.42f, kIronRim);
    // Same centre as the rim but 0.06 smaller in radius, which leaves a ring of that width
    // showing.
    drawing.Circle({-0.18f, 0.72f}, 0.36f, kIron);
    // The bars reach 0.35 from the centre, just within the face's 0.36, and the boss goes on last
    // to cover their crossing.
    drawing.Rect({-0.18f, 0.72f}, {0.7f, 0.05f}, kIronRim);
    drawing.Rect({-0.18f, 0.72f}, {0.05f, 0.7f}, kIronRim);
    drawing.Circle({-0.18f, 0.72f}, 0.1f, kBrass);
    return drawing;
}

ShapeRecipe Squid() {
    // A tall purple squid standing on curling tentacles, with big round eyes.
    ShapeRecipe drawing;
    for (int tentacle = 0; tentacle < 5; ++tentacle) {
        // Five tentacles run from x = -0.36 to 0.36 while the lean runs from -30 to 30 degrees, so
        // the middle one (index 2) stands upright at 0. Another count needs new starting values to
        // stay symmetrical.
        const float x = -0.36f + 0.18f * static_cast<float>(tentacle);
        const float lean = -30.0f + 15.0f * static_cast<float>(tentacle);
        drawing.Ellipse({x, 0.2f}, {0.12f, 0.5f}, tentacle % 2 == 0 ? kSquidShade : kSquid, lean);
        drawing.Circle({x - 0.06f, 0.02f}, 0.07f, kSquidShade);
    }
    drawing.Ellipse({0.0f, 0.9f}, {0.7f, 1.1f}, kSquid);
    // The tip at 1.78 is the squid's highest point; its template puts the markers at 2.05 to clear
    // it.
    drawing.Polygon({{-0.3f, 1.3f}, {0.0f, 1.78f}, {0.3f, 1.3f}}, kSquid);
    drawing.Polygon({{-0.3f, 1.34f}, {-0.46f, 1.56f}, {-0.16f, 1.5f}}, kSquidShade);
    drawing.Polygon({{0.3f, 1.34f}, {0.46f, 1.56f}, {0.16f, 1.5f}}, kSquidShade);
    drawing.Circle({0.14f, 1.1f}, 0.06f, kSquidSpot);
    drawing.Circle({0.18f, 0.8f}, 0.05f, kSquidSpot);
    drawing.Circle({-0.14f, 0.82f}, 0.14f, kEyeWhite);
    // Each pupil sits 0.04 left of its white, which turns the gaze towards the character; with
    // radius 0.07 in 0.14 it still keeps white all round.
    drawing.Circle({-0.18f, 0.82f}, 0.07f, kPupil);
    drawing.Circle({0.08f, 0.84f}, 0.11f, kEyeWhite);
    drawing.Circle({0.04f, 0.84f}, 0.055f, kPupil);
    return drawing;
}

ShapeRecipe Shark() {
    // A slate-blue shark upright on its tail fin, white belly, a red bandana and a
    // wide toothy grin turned towards the character.
    ShapeRecipe drawing;
    // The first point, at y = 0.12, notches the tail between two lobes whose tips touch the ground
    // line at x = -0.34 and 0.34.
    drawing.Polygon({{0.0f, 0.12f}, {0.34f, 0.0f}, {0.3f, 0.14f}, {-0.3f, 0.14f}, {-0.34f, 0.0f}}, kSharkShade);
    drawing.Ellipse({0.02f, 0.8f}, {0.66f, 1.3f}, kShark);
    drawing.Polygon({{0.2f, 1.1f}, {0.62f, 1.22f}, {0.28f, 0.86f}}, kSharkShade);  // dorsal fin
    drawing.Ellipse({-0.12f, 0.7f}, {0.34f, 0.9f}, kBelly);
    drawing.Polygon({{-0.16f, 0.62f}, {-0.46f, 0.42f}, {-0.1f, 0.5f}}, kSharkShade);  // pectoral fin
    // Snout and grin.
    drawing.Ellipse({-0.22f, 1.26f}, {0.3f, 0.22f}, kShark);
    drawing.Ellipse({-0.2f, 1.08f}, {0.3f, 0.12f}, kGum);
    for (int tooth = 0; tooth < 4; ++tooth) {
        // Teeth are 0.06 wide on a 0.07 step, leaving gaps of 0.01: they start at -0.32, -0.25,
        // -0.18 and -0.11, and the last ends at -0.05.
        const float x = -0.32f + 0.07f * static_cast<float>(tooth);
        drawing.Polygon({{x, 1.12f}, {x + 0.06f, 1.12f}, {x + 0.03f, 1.06f}}, kTooth);
    }
    drawing.Circle({-0.14f, 1.3f}, 0.05f, kEyeWhite);
    drawing.Circle({-0.16f, 1.3f}, 0.028f, kPupil);
    drawing.Rect({0.04f, 1.42f}, {0.5f, 0.08f}, kBandana, 6.0f);
    drawing.Polygon({{0.26f, 1.44f}, {0.42f, 1.36f}, {0.36f, 1.5f}}, kBandana);
    return drawing;
}

}  // namespace

// Each drawing function makes a distinct template instance, so no two enemies share a cached
// recipe. The enemy templates hand the address of the result to a sprite, so these must return
// lasting objects, never temporaries.
const ShapeRecipe& ArrowDrawing() { return Cached<OutlinedWith<Arrow>>(); }
const ShapeRecipe& GhoulDrawing() { return Cached<OutlinedWith<Ghoul>>(); }
const ShapeRecipe& GhoulClawsDrawing() { return Cached<OutlinedWith<GhoulClaws>>(); }
const ShapeRecipe& ShieldSkeletonDrawing() { return Cached<OutlinedWith<ShieldSkeleton>>(); }
const ShapeRecipe& SquidDrawing() { return Cached<OutlinedWith<Squid>>(); }
// The shark's slate blue is the sea's own: a pale rim sets it off.
const ShapeRecipe& SharkDrawing() { return Cached<OutlinedWith<Shark, kLightRim>>(); }

}  // namespace content
