/*
 * Draws the menu and run screens from plain shapes and builds the widgets that show them. A
 * drawing is a list of shapes painted in the order they are added, so later ones cover earlier
 * ones, with y pointing up from the widget's middle. Drawings that depend on a size or colour go
 * through a RecipeCache keyed by those values, and fixed ones through Cached with a builder
 * function. The widget makers at the end hand the address of such a drawing to a button or image,
 * which is why the drawings have to outlive the widgets.
 */
#include "content/ScreenArt.h"

#include <cmath>
#include <vector>

#include "content/Cached.h"
#include "content/UiKit.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ui.h"

namespace content::art {

namespace {
using engine::Color;
using engine::ShapeRecipe;
using engine::Vec2;

constexpr float kPi = 3.14159265f;

// Walks counterclockwise from the top, alternating between the two radii, so the outline has twice
// as many corners as the star has tips. Five points give ten corners 36 degrees apart, the first
// an outer one at 90 degrees. `points` must not be zero, as the angle is divided by it.
std::vector<Vec2> Star(Vec2 center, float outer, float inner, int points) {
    std::vector<Vec2> outline;
    for (int index = 0; index < points * 2; ++index) {
        const float radius = index % 2 == 0 ? outer : inner;
        const float angle = kPi / 2.0f + kPi * static_cast<float>(index) / static_cast<float>(points);
        outline.push_back({center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)});
    }
    return outline;
}

// Every length is a share of the radius, so the coin looks the same at any size. A diameter of 100
// gives a rim of radius 50, gold of 43, a glint of 30 moved 6 up and left, and a star reaching 21.
void CoinShapes(ShapeRecipe& recipe, Vec2 center, float diameter) {
    const float radius = diameter * 0.5f;
    recipe.Circle(center, radius, Color::Bytes(150, 96, 20));
    recipe.Circle(center, radius * 0.86f, Color::Bytes(255, 204, 64));
    recipe.Circle(center + Vec2{-radius * 0.12f, radius * 0.12f}, radius * 0.6f, Color::Bytes(255, 226, 120));
    recipe.Polygon(Star(center, radius * 0.42f, radius * 0.18f, 5), Color::Bytes(200, 140, 30));
}

}  // namespace

// The factor is the share of brightness kept, so 0.45 is darker than 0.7. Alpha stays as it was.
Color Darker(Color color, float factor) { return {color.r * factor, color.g * factor, color.b * factor, color.a}; }
// Moves each channel part of the way to 1: an amount of 0 changes nothing and 1 gives white. A
// channel of 0.4 lightened by 0.35 becomes 0.4 + 0.6 × 0.35 = 0.61.
Color Lighter(Color color, float amount) {
    return {color.r + (1.0f - color.r) * amount, color.g + (1.0f - color.g) * amount,
            color.b + (1.0f - color.b) * amount, color.a};
}

void RoundedBox(ShapeRecipe& recipe, Vec2 center, Vec2 size, float radius, Color color) {
    // A radius beyond half the shorter side would give the rectangles below a negative size. A box
    // of 100 × 40 asked for a radius of 30 gets 20, which turns it into a capsule.
    radius = std::fmin(radius, std::fmin(size.x, size.y) * 0.5f);
    // Two crossing rectangles leave only the four corners open, and a circle centred one radius in
    // from both edges rounds off each of them.
    recipe.Rect(center, {size.x - 2.0f * radius, size.y}, color);
    recipe.Rect(center, {size.x, size.y - 2.0f * radius}, color);
    const float dx = size.x * 0.5f - radius;
    const float dy = size.y * 0.5f - radius;
    for (const Vec2 corner : {Vec2{-dx, -dy}, Vec2{dx, -dy}, Vec2{dx, dy}, Vec2{-dx, dy}}) {
        recipe.Circle(center + corner, radius, color);
    }
}

const ShapeRecipe& ButtonFace(Vec2 size, Color color) {
    static RecipeCache<SizeColor> cache;
    // The key must hold everything the lambda reads. If the colour were left out, a red button and
    // a green one of the same size would share whichever face was built first.
    return cache.Get(SizeColor{size, color}, [&](ShapeRecipe& recipe) {
        // The corners grow with the height up to a limit: a height of 120 gives 36, and from 160
        // on it stays at 48.
        const float radius = std::fmin(size.y * 0.3f, 48.0f);
        RoundedBox(recipe, {0.0f, -6.0f}, size, radius, Darker(color, 0.45f));  // drop edge
        RoundedBox(recipe, {}, size, radius, Darker(color, 0.7f));
        // Being 18 shorter than the rim and raised by 3, the face leaves 6 of rim at the top and
        // 12 at the bottom, with 7 on either side. The uneven rim makes the button look raised.
        RoundedBox(recipe, {0.0f, 3.0f}, {size.x - 14.0f, size.y - 18.0f}, radius * 0.8f, color);
        // The shine is 40 narrower than the button, so the button has to be wider than that.
        RoundedBox(recipe, {0.0f, size.y * 0.2f}, {size.x - 40.0f, size.y * 0.22f}, size.y * 0.1f,
                   Lighter(color, 0.35f).WithAlpha(0.8f));
    });
}

const ShapeRecipe& Card(Vec2 size) {
    static RecipeCache<Vec2> cache;
    return cache.Get(size, [&](ShapeRecipe& recipe) {
        RoundedBox(recipe, {0.0f, -10.0f}, size, 40.0f, Color::Bytes(0, 0, 0, 90));
        RoundedBox(recipe, {}, size, 40.0f, Color::Bytes(104, 62, 30));
        RoundedBox(recipe, {}, {size.x - 28.0f, size.y - 28.0f}, 30.0f, Color::Bytes(236, 214, 168));
        RoundedBox(recipe, {0.0f, size.y * 0.5f - 60.0f}, {size.x - 60.0f, 8.0f}, 4.0f, Color::Bytes(196, 160, 110));
        // Rivets on the frame's corners.
        const float dx = size.x * 0.5f - 22.0f;
        // At 22 in from both edges a rivet sits over the frame's inner corner. The parchment's
        // corner arc is centred 44 in with radius 30, and the rivet's middle is about 31 from
        // there, just outside the parchment.
        const float dy = size.y * 0.5f - 22.0f;
        for (const Vec2 corner : {Vec2{-dx, -dy}, Vec2{dx, -dy}, Vec2{dx, dy}, Vec2{-dx, dy}}) {
            recipe.Circle(corner, 9.0f, Color::Bytes(214, 170, 70));
        }
    });
}

const ShapeRecipe& PaidContinueButton(Vec2 size) {
    static RecipeCache<Vec2> cache;
    return cache.Get(size, [&](ShapeRecipe& recipe) {
        const ShapeRecipe& face = ButtonFace(size, Color::Bytes(214, 160, 40));
        // The face belongs to ButtonFace's cache and is shared with plain buttons of this size and
        // colour, so its shapes are copied before the coin goes on top.
        recipe.shapes = face.shapes;
        // The coin is placed by the height, measured from the left edge, so it keeps its margin on
        // wider buttons. On 600 × 120 its middle is at −300 + 66 = −234 and its diameter is 74.4.
        CoinShapes(recipe, {-size.x * 0.5f + size.y * 0.55f, 0.0f}, size.y * 0.62f);
    });
}

const ShapeRecipe& UnaffordableContinueButton(Vec2 size) {
    static RecipeCache<Vec2> cache;
    return cache.Get(size, [&](ShapeRecipe& recipe) {
        const ShapeRecipe& face = ButtonFace(size, Color::Bytes(150, 140, 126));
        recipe.shapes = face.shapes;
        // Same middle as the paid button's coin, and the radius of 0.31 below is half of its 0.62
        // diameter, so nothing shifts when one look replaces the other.
        const Vec2 coin{-size.x * 0.5f + size.y * 0.55f, 0.0f};
        recipe.Circle(coin, size.y * 0.31f, Color::Bytes(120, 112, 100));
        recipe.Circle(coin, size.y * 0.24f, Color::Bytes(170, 160, 146));
    });
}

const ShapeRecipe& FreeContinueButton(Vec2 size) {
    static RecipeCache<Vec2> cache;
    return cache.Get(size, [&](ShapeRecipe& recipe) {
        const ShapeRecipe& face = ButtonFace(size, Color::Bytes(62, 156, 72));
        recipe.shapes = face.shapes;
        // A ribbon bow where the coin sits on the paid button.
        const Vec2 bow{-size.x * 0.5f + size.y * 0.55f, 0.0f};
        // The loops reach 1.4 units to each side, so at a height of 100 the bow is 61.6 across,
        // almost the 62 of the coin it stands in for.
        const float unit = size.y * 0.22f;
        const Color ribbon = Color::Bytes(250, 236, 120);
        recipe.Polygon({bow, bow + Vec2{-unit * 1.4f, unit}, bow + Vec2{-unit * 1.4f, -unit}}, ribbon);
        recipe.Polygon({bow, bow + Vec2{unit * 1.4f, unit}, bow + Vec2{unit * 1.4f, -unit}}, ribbon);
        recipe.Circle(bow, unit * 0.45f, Darker(ribbon, 0.8f));
    });
}

const ShapeRecipe& Coin(float diameter) {
    // A drawing stays for the whole process for each diameter asked for, so use a few fixed sizes
    // and animate the object's scale rather than this value.
    static RecipeCache<float> cache;
    return cache.Get(diameter, [&](ShapeRecipe& recipe) { CoinShapes(recipe, {}, diameter); });
}

const ShapeRecipe& PauseButton(float diameter) {
    static RecipeCache<float> cache;
    return cache.Get(diameter, [&](ShapeRecipe& recipe) {
        const float radius = diameter * 0.5f;
        recipe.Circle({0.0f, -5.0f}, radius, Color::Bytes(16, 40, 62));
        recipe.Circle({}, radius, Color::Bytes(30, 80, 120));
        recipe.Circle({0.0f, 2.0f}, radius * 0.84f, Color::Bytes(44, 110, 160));
        // With a radius of 50 the bars are 12 wide with middles at −11 and 11, which leaves a gap
        // of 10 between them.
        recipe.Rect({-radius * 0.22f, 0.0f}, {radius * 0.24f, radius * 0.9f}, Color::Bytes(245, 236, 210));
        recipe.Rect({radius * 0.22f, 0.0f}, {radius * 0.24f, radius * 0.9f}, Color::Bytes(245, 236, 210));
    });
}

const ShapeRecipe& Heart(float size, bool full) {
    // The key is the size alone, so full and empty hearts need a cache each. In a shared one, the
    // first look built at a size would be returned for both.
    static RecipeCache<float> fullHearts;
    static RecipeCache<float> emptyHearts;
    return (full ? fullHearts : emptyHearts).Get(size, [&](ShapeRecipe& recipe) {
        // Two lobes over a point, on a dark rim so that it reads over sky and sea.
        const auto heart = [&](float scale, Color color, Vec2 offset) {
            // At size 100 and scale 1 the lobes have radius 27 around x = ±21, making the heart 96
            // wide, and the point reaches down to −45. The same shape at scale 0.8 leaves the dark
            // rim showing around it.
            const float lobe = size * 0.27f * scale;
            recipe.Circle({offset.x - size * 0.21f * scale, offset.y + size * 0.12f * scale}, lobe, color);
            recipe.Circle({offset.x + size * 0.21f * scale, offset.y + size * 0.12f * scale}, lobe, color);
            recipe.Polygon({{offset.x - size * 0.47f * scale, offset.y + size * 0.06f * scale},
                            {offset.x + size * 0.47f * scale, offset.y + size * 0.06f * scale},
                            {offset.x, offset.y - size * 0.45f * scale}},
                           color);
        };
        heart(1.0f, Color::Bytes(30, 14, 18, 220), {});
        if (full) {
            heart(0.8f, Color::Bytes(226, 40, 56), {0.0f, size * 0.01f});
            // A glint on the left lobe, given to full hearts only, so the two looks differ by more
            // than their colour.
            recipe.Circle({-size * 0.2f, size * 0.16f}, size * 0.07f, Color::Bytes(255, 170, 170));
        } else {
            heart(0.8f, Color::Bytes(90, 70, 76, 200), {0.0f, size * 0.01f});
        }
    });
}

namespace {
ShapeRecipe BuildCroc() {
    ShapeRecipe croc;
    const Color skin = Color::Bytes(70, 140, 60);
    const Color belly = Color::Bytes(150, 190, 90);
    const Color dark = Color::Bytes(40, 90, 40);
    // Upper jaw tilted open, lower jaw below it.
    croc.Polygon({{-240.0f, -40.0f}, {230.0f, 10.0f}, {250.0f, 60.0f}, {-60.0f, 120.0f}, {-250.0f, 80.0f}}, skin);
    croc.Polygon({{-240.0f, -60.0f}, {220.0f, -70.0f}, {230.0f, -110.0f}, {-250.0f, -150.0f}}, skin);
    croc.Polygon({{-200.0f, -60.0f}, {200.0f, -70.0f}, {200.0f, -90.0f}, {-200.0f, -120.0f}}, belly);
    // Teeth along both jaws.
    for (int tooth = 0; tooth < 8; ++tooth) {
        const float x = -170.0f + 50.0f * static_cast<float>(tooth);
        const float upper = -34.0f + 5.5f * static_cast<float>(tooth) * 0.5f;
        croc.Polygon({{x - 12.0f, upper}, {x + 12.0f, upper + 2.0f}, {x, upper - 30.0f}}, Color::White());
        // The lower teeth are moved by 25, half the spacing of 50, so they stand between the upper
        // ones: the first upper tooth is at −170 and the first lower one at −145.
        croc.Polygon({{x + 13.0f, -66.0f}, {x + 37.0f, -67.0f}, {x + 25.0f, -38.0f}}, Color::White());
    }
    // Eyes on bumps, nostrils at the tip.
    croc.Circle({-120.0f, 120.0f}, 46.0f, skin);
    croc.Circle({-40.0f, 118.0f}, 42.0f, skin);
    for (const float x : {-120.0f, -40.0f}) {
        croc.Circle({x, 128.0f}, 26.0f, Color::Bytes(250, 240, 150));
        // The pupils sit 4 right of the eyes' middles, so the croc looks along its snout.
        croc.Rect({x + 4.0f, 128.0f}, {8.0f, 30.0f}, Color::Bytes(20, 20, 20));
    }
    croc.Circle({200.0f, 56.0f}, 8.0f, dark);
    croc.Circle({220.0f, 46.0f}, 8.0f, dark);
    // Scales along the snout.
    for (int scale = 0; scale < 5; ++scale) {
        // Dropping 8 for every 40 to the right keeps the row nearly parallel to the snout's top
        // edge, which falls 60 over 310.
        croc.Circle({20.0f + 40.0f * static_cast<float>(scale), 70.0f - 8.0f * static_cast<float>(scale)}, 10.0f, dark);
    }
    return croc;
}
}  // namespace

// Cached takes the builder as a template argument, so a builder cannot have parameters, and each
// builder has a drawing of its own.
const ShapeRecipe& Croc() { return Cached<BuildCroc>(); }

namespace {
ShapeRecipe BuildJollyRoger() {
    ShapeRecipe emblem;
    const Color steel = Color::Bytes(214, 220, 228);
    const Color hilt = Color::Bytes(214, 160, 40);
    // Crossed cutlasses behind the skull.
    emblem.Rect({0.0f, -10.0f}, {300.0f, 22.0f}, steel, 38.0f);
    emblem.Rect({0.0f, -10.0f}, {300.0f, 22.0f}, steel, -38.0f);
    // The guards sit on the blades' lower ends. Half a blade is 150, which at 38 degrees reaches
    // about 118 sideways and 92 down from the middle at −10, hence (±118, −102). A change to the
    // blades' length or angle has to move the guards and the pommels too.
    emblem.Rect({-118.0f, -102.0f}, {60.0f, 16.0f}, hilt, -38.0f);
    emblem.Rect({118.0f, -102.0f}, {60.0f, 16.0f}, hilt, 38.0f);
    emblem.Circle({-132.0f, -114.0f}, 14.0f, hilt);
    emblem.Circle({132.0f, -114.0f}, 14.0f, hilt);
    // Skull.
    emblem.Circle({0.0f, 30.0f}, 86.0f, Color::Bytes(248, 244, 230));
    emblem.Rect({0.0f, -50.0f}, {90.0f, 60.0f}, Color::Bytes(248, 244, 230));
    emblem.Circle({-32.0f, 26.0f}, 24.0f, Color::Bytes(30, 24, 20));
    emblem.Circle({32.0f, 26.0f}, 24.0f, Color::Bytes(30, 24, 20));
    emblem.Polygon({{0.0f, 4.0f}, {-12.0f, -20.0f}, {12.0f, -20.0f}}, Color::Bytes(30, 24, 20));
    for (int tooth = 0; tooth < 4; ++tooth) {
        // Four dark strokes at −27, −9, 9 and 27, evenly spaced about the middle of the jaw.
        emblem.Rect({-27.0f + 18.0f * static_cast<float>(tooth), -62.0f}, {6.0f, 26.0f}, Color::Bytes(30, 24, 20));
    }
    // A red bandana.
    emblem.Polygon({{-88.0f, 50.0f}, {88.0f, 50.0f}, {70.0f, 110.0f}, {0.0f, 122.0f}, {-70.0f, 110.0f}},
                   Color::Bytes(190, 40, 40));
    emblem.Circle({92.0f, 64.0f}, 16.0f, Color::Bytes(190, 40, 40));
    emblem.Polygon({{96.0f, 60.0f}, {140.0f, 30.0f}, {118.0f, 76.0f}}, Color::Bytes(160, 30, 30));
    return emblem;
}
}  // namespace

const ShapeRecipe& JollyRoger() { return Cached<BuildJollyRoger>(); }

namespace {
// Every shape of `drawing`, scaled about the origin, painted over what `into` holds.
void AddScaled(ShapeRecipe& into, const ShapeRecipe& drawing, float scale) {
    // `into` and `drawing` must be different recipes, because the loop appends to one while
    // walking the other. Angles and colours carry over unchanged, as an even scale does not alter
    // them.
    for (const engine::Shape& shape : drawing.shapes) {
        engine::Shape scaled = shape;
        scaled.center = shape.center * scale;
        scaled.size = shape.size * scale;
        for (Vec2& point : scaled.points) point = point * scale;
        into.shapes.push_back(std::move(scaled));
    }
}

ShapeRecipe BuildGameIcon() {
    // The flag's emblem on a round of night sea in a gold ring, about 320 across.
    ShapeRecipe icon;
    icon.Circle({}, 160.0f, Color::Bytes(196, 140, 28));
    icon.Circle({}, 148.0f, Color::Bytes(20, 44, 72));
    icon.Circle({0.0f, -40.0f}, 120.0f, Color::Bytes(28, 70, 110));
    AddScaled(icon, BuildJollyRoger(), 0.9f);
    return icon;
}
}  // namespace

const ShapeRecipe& GameIcon() { return Cached<BuildGameIcon>(); }

namespace {
ShapeRecipe BuildMaskableGameIcon() {
    constexpr float kSafeShare = 0.8f;
    ShapeRecipe icon;
    // The ground fills the whole square first, so whatever outline the launcher cuts, its corners
    // show this colour and not an empty area.
    icon.Rect({}, {kGameIconExtent, kGameIconExtent}, Color::Bytes(8, 14, 26));
    AddScaled(icon, GameIcon(), kSafeShare);
    return icon;
}
}  // namespace

const ShapeRecipe& MaskableGameIcon() { return Cached<BuildMaskableGameIcon>(); }

namespace {
ShapeRecipe BuildMenuBackdrop() {
    ShapeRecipe scene;
    // The sky and the sea go on past the screen's edges, as far as any window shows.
    constexpr float kWidth = kMenuSceneryReach * 2.0f;
    constexpr float kTop = kReferenceScreen.y / 2.0f;
    // Sky in bands, lightest at the horizon.
    const Color skyTop = Color::Bytes(40, 104, 170);
    const Color skyLow = Color::Bytes(150, 206, 232);
    constexpr int kBands = 12;
    for (int band = 0; band < kBands; ++band) {
        // Dividing by one less than the number of bands makes t run from exactly 0 on the first
        // band to exactly 1 on the last.
        const float t = static_cast<float>(band) / (kBands - 1);
        const Color color{skyTop.r + (skyLow.r - skyTop.r) * t, skyTop.g + (skyLow.g - skyTop.g) * t,
                          skyTop.b + (skyLow.b - skyTop.b) * t, 1.0f};
        // Bands are 110 apart but 112 tall, and the overlap hides seams. From the top at 960 the
        // twelve reach down to −360, and the sea painted later covers what lies below the horizon
        // at 60. Fewer than nine bands would leave a gap above it.
        scene.Rect({0.0f, kTop - 110.0f * (static_cast<float>(band) + 0.5f)}, {kWidth, 112.0f}, color);
    }
    // Above the screen's top the sky keeps its highest blue.
    scene.Rect({0.0f, kTop + kMenuSceneryReach * 0.5f - 1.0f}, {kWidth, kMenuSceneryReach + 2.0f}, skyTop);
    // Sun with a soft halo, low on the right.
    scene.Circle({330.0f, 250.0f}, 170.0f, Color::Bytes(255, 240, 180, 70));
    scene.Circle({330.0f, 250.0f}, 110.0f, Color::Bytes(255, 226, 130));
    // Sea from the horizon down (its crests roll on their own).
    constexpr float kHorizon = 60.0f;
    // Centre and height follow from the two edges: the middle is (60 − 8000) / 2 = −3970 and the
    // height 8060, so the sea spans 60 down to −8000.
    scene.Rect({0.0f, (kHorizon - kMenuSceneryReach) * 0.5f}, {kWidth, kHorizon + kMenuSceneryReach},
               Color::Bytes(28, 96, 146));
    scene.Rect({0.0f, kHorizon - 30.0f}, {kWidth, 60.0f}, Color::Bytes(40, 120, 170));
    // An island with a palm on the left of the horizon.
    scene.Ellipse({-400.0f, kHorizon}, {420.0f, 120.0f}, Color::Bytes(232, 204, 130));
    // Leaning by 8 degrees moves the trunk's top about 19 to the right and puts it near (−370,
    // 349). The leaves below spread around (−370, 350), so trunk and crown have to be moved
    // together.
    scene.Rect({-390.0f, kHorizon + 150.0f}, {24.0f, 280.0f}, Color::Bytes(120, 80, 40), -8.0f);
    for (const float angle : {-40.0f, -10.0f, 20.0f, 150.0f, 190.0f}) {
        // The cosine and sine need radians, while the ellipse takes its turn in degrees. Each leaf
        // is pushed out from the crown along roughly the direction in which it points.
        const float radians = angle * kPi / 180.0f;
        scene.Ellipse({-370.0f + 90.0f * std::cos(radians), kHorizon + 290.0f + 40.0f * std::sin(radians)},
                      {200.0f, 44.0f}, Color::Bytes(50, 140, 60), angle);
    }
    // The jetty the captain stands on.
    scene.Rect({0.0f, kHorizon - 20.0f}, {300.0f, 34.0f}, Color::Bytes(132, 88, 52));
    scene.Rect({0.0f, kHorizon - 6.0f}, {300.0f, 8.0f}, Color::Bytes(168, 118, 72));
    for (const float x : {-120.0f, 0.0f, 120.0f}) {
        scene.Rect({x, kHorizon - 80.0f}, {20.0f, 110.0f}, Color::Bytes(96, 62, 36));
    }
    return scene;
}
}  // namespace

const ShapeRecipe& MenuBackdrop() { return Cached<BuildMenuBackdrop>(); }

namespace {
ShapeRecipe BuildMenuCloud() {
    ShapeRecipe cloud;
    const Color white = Color::Bytes(255, 255, 255, 220);
    cloud.Ellipse({}, {220.0f, 80.0f}, white);
    cloud.Ellipse({-70.0f, 24.0f}, {130.0f, 90.0f}, white);
    cloud.Ellipse({60.0f, 30.0f}, {150.0f, 100.0f}, white);
    return cloud;
}

// One row of the sea's crests about its own middle, the odd rows shifted by half a
// gap so that the rows do not line up.
ShapeRecipe BuildMenuWaveCrestRow(float shift) {
    // Pale foam over the sea, drawn solid: the sea's blue that would show through
    // the foam is mixed in already, which keeps a hundred crests off the blending path.
    const Color foam = Color::Bytes(93, 162, 202);
    ShapeRecipe crests;
    // One crest more on each side than a 21:9 window shows, so that they can roll.
    constexpr int kBeyond = static_cast<int>((kMenuCrestReach - kReferenceScreen.x / 2.0f) / 130.0f) + 1;
    // Ten crests span the 1080 wide screen and kBeyond adds (2500 − 540) / 130, cut to 15, plus 1
    // on each side. The row then runs from −2620 to 2710 before the shift, past the reach of 2500
    // both ways.
    for (int crest = -kBeyond; crest < 10 + kBeyond; ++crest) {
        crests.Ellipse({-kReferenceScreen.x / 2.0f + shift + 130.0f * static_cast<float>(crest), 0.0f}, {90.0f, 16.0f},
                       foam);
    }
    return crests;
}
// Cached has no way to pass a shift, so each of the two shifts gets a builder without parameters.
ShapeRecipe BuildMenuWaveCrestRowEven() { return BuildMenuWaveCrestRow(0.0f); }
ShapeRecipe BuildMenuWaveCrestRowOdd() { return BuildMenuWaveCrestRow(60.0f); }

// Drawn about the middle of its waterline, so that it rocks on the water.
ShapeRecipe BuildMenuShip() {
    ShapeRecipe ship;
    // The hull goes 10 below the waterline the ship turns about, so its lower corners, 100 out,
    // stay under that line up to a tilt of about 5 degrees.
    ship.Polygon({{-135.0f, 50.0f}, {135.0f, 50.0f}, {100.0f, -10.0f}, {-100.0f, -10.0f}}, Color::Bytes(90, 50, 26));
    ship.Rect({5.0f, 160.0f}, {12.0f, 220.0f}, Color::Bytes(70, 40, 20));
    // The mast is 12 wide around x = 5, and the sails start exactly at its edges, 11 and −1.
    ship.Polygon({{11.0f, 250.0f}, {11.0f, 80.0f}, {115.0f, 80.0f}}, Color::Bytes(245, 240, 225));
    ship.Polygon({{-1.0f, 240.0f}, {-1.0f, 80.0f}, {-95.0f, 80.0f}}, Color::Bytes(230, 224, 206));
    ship.Rect({5.0f, 285.0f}, {56.0f, 34.0f}, Color::Bytes(20, 20, 20));
    ship.Circle({5.0f, 285.0f}, 9.0f, Color::White());
    return ship;
}
}  // namespace

const ShapeRecipe& MenuCloud() { return Cached<BuildMenuCloud>(); }
// Only the row's parity matters here. All even rows share one drawing and all odd rows another, so
// the caller has to set each row's height and any difference in look.
const ShapeRecipe& MenuWaveCrestRow(int row) {
    return row % 2 == 0 ? Cached<BuildMenuWaveCrestRowEven>() : Cached<BuildMenuWaveCrestRowOdd>();
}
const ShapeRecipe& MenuShip() { return Cached<BuildMenuShip>(); }

namespace {
ShapeRecipe BuildLoadingShip() {
    ShapeRecipe ship;
    // Unlike the menu's ship, this one is drawn about its own middle, with the hull's bottom at
    // −60 and the flag's top at 77.
    ship.Polygon({{-75.0f, -20.0f}, {75.0f, -20.0f}, {55.0f, -60.0f}, {-55.0f, -60.0f}}, Color::Bytes(110, 64, 30));
    ship.Rect({0.0f, 20.0f}, {8.0f, 90.0f}, Color::Bytes(70, 40, 20));
    ship.Polygon({{4.0f, 60.0f}, {4.0f, -10.0f}, {60.0f, -10.0f}}, Color::Bytes(245, 240, 225));
    ship.Polygon({{-4.0f, 55.0f}, {-4.0f, -10.0f}, {-50.0f, -10.0f}}, Color::Bytes(230, 224, 206));
    ship.Rect({0.0f, 68.0f}, {30.0f, 18.0f}, Color::Bytes(20, 20, 20));
    return ship;
}
}  // namespace

const ShapeRecipe& LoadingShip() { return Cached<BuildLoadingShip>(); }

}  // namespace content::art

namespace content {

engine::Button& MakeFacedButton(engine::GameObject& parent, std::string name, std::string label, engine::Vec2 position,
                                engine::Vec2 size, std::function<void()> onClick, engine::Color color) {
    auto& button = MakeButton(parent, std::move(name), std::move(label), position, size, std::move(onClick), color);
    // The button holds a bare pointer, so it must point at a cached drawing and never at a recipe
    // local to a function.
    button.recipe = &art::ButtonFace(size, color);
    return button;
}

engine::GameObject& MakeCard(engine::GameObject& parent, std::string name, engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject& card = MakeGroup(parent, std::move(name), position);
    // The card is drawn for exactly this size, so the same value goes to the drawing and to the
    // image. blocksTaps is left alone here, while the picture makers below turn it off.
    auto& image = card.Add<engine::Image>(engine::Color::White(), &art::Card(size));
    image.size = size;
    return card;
}

engine::GameObject& MakeConfirmDialog(engine::GameObject& parent, const ConfirmQuestion& question,
                                      std::function<void()> onYes) {
    constexpr engine::Vec2 kCardSize{860.0f, 700.0f};
    engine::GameObject& panel = MakePanel(parent, question.panelName, {}, kWholeWindow, palette::kShade);
    engine::GameObject& card = MakeCard(panel, "Card", {0.0f, 60.0f}, kCardSize);
    layout::CardRows rows(kCardSize);
    const float width = rows.ContentWidth();
    MakeText(card, question.titleName, question.title, rows.Next(layout::kTitleHeight), {width, layout::kTitleHeight},
             66.0f, palette::kInk);
    MakeText(card, question.noteName, question.note, rows.Next(240.0f), {width, 240.0f}, 40.0f, palette::kInk);
    const engine::Vec2 answers = rows.Bottom(layout::kButtonHeight);
    // The answers are 320 wide and centred 180 to either side, which leaves 40 between them and
    // uses 680 of the card's 860.
    const engine::Vec2 answerSize{320.0f, layout::kButtonHeight};
    InRow(MakeFacedButton(
              card, question.yesName, question.yesLabel, answers + engine::Vec2{-180.0f, 0.0f}, answerSize,
              [&panel, onYes = std::move(onYes)] {
                  // The action runs before the panel closes, so `onYes` must not be empty and must
                  // not destroy the panel. Capturing `panel` by reference is fine after this
                  // function returns, as it names the object itself and not a local.
                  onYes();
                  panel.SetActive(false);
              },
              palette::kRedButton),
          kConfirmAnswersRow);
    // Only this answer is marked goesBack, so a key that goes back cannot set off the action.
    InRow(MakeFacedButton(card, question.noName, question.noLabel, answers + engine::Vec2{180.0f, 0.0f}, answerSize,
                          [&panel] { panel.SetActive(false); }),
          kConfirmAnswersRow)
        .goesBack = true;
    // Closed once everything is in place; the caller opens the returned panel with
    // SetActive(true).
    panel.SetActive(false);
    return panel;
}

void MakePicture(engine::GameObject& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                 const engine::ShapeRecipe& drawing) {
    engine::GameObject& object = MakeGroup(parent, std::move(name), position);
    auto& image = object.Add<engine::Image>(engine::Color::White(), &drawing);
    image.size = size;
    image.blocksTaps = false;
}

engine::GameObject& MakeWorldPicture(engine::GameObject& parent, std::string name, engine::Vec2 origin,
                                     float pixelsPerUnit, const engine::ShapeRecipe& drawing, engine::Color tint) {
    engine::GameObject& object = MakeGroup(parent, std::move(name), origin);
    // The object's scale turns units into pixels, so the drawing keeps its own coordinates: at 100
    // pixels a unit, a figure 2 units tall shows 200 pixels tall. Children added to the returned
    // object are scaled as well.
    object.localScale = {pixelsPerUnit, pixelsPerUnit};
    auto& image = object.Add<engine::Image>(tint, &drawing);
    // One world unit, not one pixel, since this size lies under the object's scale.
    image.size = {1.0f, 1.0f};
    image.blocksTaps = false;
    return object;
}

}  // namespace content
