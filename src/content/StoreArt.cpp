/*
 * Builds the store's pictures as shape recipes: walls, props and the gate in world units, buttons
 * and frames in pixels. The shapes go in from back to front, so swapping two calls can hide one
 * behind the other. A fixed drawing pairs a private builder with an accessor that hands out its
 * cached recipe. A drawing that depends on size, colour or direction keeps a function-local cache
 * and fills an entry through a lambda. Callers hold on to the addresses of these recipes, so an
 * entry has to stay where it is while others are added.
 */
#include "content/StoreArt.h"

#include <cmath>

#include "content/ScreenArt.h"

namespace content::art {

namespace {
using engine::Color;
using engine::ShapeRecipe;
using engine::Vec2;

// The scenery's walls reach this far either side, and as far up and down, so a
// landscape or a tall window shows wall and floor and not the menu behind them.
constexpr float kWallHalfWidth = 24.0f;
// The walls are centred on y = 0, so a height of 48 takes them from -24 to 24.
constexpr float kWallHeight = 2.0f * kWallHalfWidth;
// StoreScreen.cpp places the items and the dog by its own kFloor with the same value; change the
// two together.
constexpr float kFloorY = -2.3f;  // the rack's row stands on it

// Call this after the wall's own shapes, because the boards have to cover the seams and bricks
// that run down behind them.
void Floor(ShapeRecipe& scene, Color boards, Color seam) {
    scene.Rect({0.0f, (kFloorY - kWallHalfWidth) * 0.5f}, {kWallHalfWidth * 2.0f, kWallHalfWidth - kFloorY}, boards);
    // Four seams, 0.55 apart, at y = -2.45, -3.0, -3.55 and -4.1.
    for (int row = 0; row < 4; ++row) {
        scene.Rect({0.0f, kFloorY - 0.15f - 0.55f * static_cast<float>(row)}, {kWallHalfWidth * 2.0f, 0.04f}, seam);
    }
    // Added last so it lies over the boards; centred on the floor line, it runs from y = -2.35 to
    // -2.25.
    scene.Rect({0.0f, kFloorY}, {kWallHalfWidth * 2.0f, 0.1f}, Darker(boards, 0.6f));
}

// The faint glow goes in first, behind the metal. The lit pane is 0.08 narrower than its housing,
// which leaves a 0.04 frame showing on either side.
void Lantern(ShapeRecipe& scene, Vec2 at) {
    scene.Circle(at, 0.55f, Color::Bytes(255, 210, 120, 50));
    scene.Rect(at + Vec2{0.0f, 0.42f}, {0.03f, 0.35f}, Color::Bytes(40, 30, 20));
    scene.Rect(at, {0.3f, 0.42f}, Color::Bytes(60, 45, 30));
    scene.Rect(at, {0.22f, 0.32f}, Color::Bytes(255, 214, 110));
    scene.Rect(at + Vec2{0.0f, 0.24f}, {0.36f, 0.06f}, Color::Bytes(60, 45, 30));
}
}  // namespace

namespace {
ShapeRecipe BuildCrewQuarters() {
    ShapeRecipe scene;
    const Color plank = Color::Bytes(122, 80, 46);
    scene.Rect({0.0f, 0.0f}, {kWallHalfWidth * 2.0f, kWallHeight}, plank);
    // Sixty steps of 0.4 make 24, so the seams run exactly to the wall's edges; a wider wall needs
    // more boards.
    for (int board = -60; board <= 60; ++board) {
        const float x = 0.4f * static_cast<float>(board);
        scene.Rect({x, 0.0f}, {0.03f, kWallHeight}, Darker(plank, 0.7f));
        // A negative multiple of 3 also leaves remainder 0, so the knots repeat every 1.2 units on
        // both sides of the middle, each halfway between two seams.
        if (board % 3 == 0) scene.Circle({x + 0.2f, 1.4f}, 0.025f, Darker(plank, 0.5f));
    }
    // A beam across the top and a porthole with the sea behind it.
    scene.Rect({0.0f, 2.2f}, {kWallHalfWidth * 2.0f, 0.3f}, Darker(plank, 0.55f));
    scene.Circle({-1.6f, 1.45f}, 0.36f, Color::Bytes(180, 140, 60));
    scene.Circle({-1.6f, 1.45f}, 0.28f, Color::Bytes(80, 150, 200));
    // The strip is as wide as the glass (2 × 0.28), so its corners end on the 0.36 ring and do not
    // reach the planks.
    scene.Rect({-1.6f, 1.35f}, {0.56f, 0.1f}, Color::Bytes(40, 110, 160));
    Lantern(scene, {1.65f, 1.3f});
    Floor(scene, Color::Bytes(96, 62, 36), Color::Bytes(70, 44, 24));
    return scene;
}
}  // namespace

const ShapeRecipe& CrewQuarters() { return Cached<BuildCrewQuarters>(); }

namespace {
ShapeRecipe BuildArmoury() {
    ShapeRecipe scene;
    const Color stone = Color::Bytes(96, 100, 112);
    scene.Rect({0.0f, 0.0f}, {kWallHalfWidth * 2.0f, kWallHeight}, stone);
    // Courses of bricks from below the floor to above a 9:21 window's top.
    for (int row = -8; row <= 14; ++row) {
        // Rows -8 to 14 put the courses at y = -4 to 7.
        const float y = 0.5f * static_cast<float>(row);
        scene.Rect({0.0f, y}, {kWallHalfWidth * 2.0f, 0.04f}, Darker(stone, 0.7f));
        // Every other course moves by half a brick of 0.9. The test is against 0 because an odd
        // negative row gives -1, not 1.
        const float shift = row % 2 == 0 ? 0.0f : 0.45f;
        // Unshifted joints run from -25.2 to 25.2 and shifted ones from -24.75 to 25.65, so both
        // kinds of course pass the wall's edges at ±24.
        for (int brick = -28; brick <= 28; ++brick) {
            scene.Rect({shift + 0.9f * static_cast<float>(brick), y + 0.25f}, {0.04f, 0.5f}, Darker(stone, 0.7f));
        }
    }
    // Crossed spears on the wall either side of the plaque.
    for (const float x : {-1.9f, 1.9f}) {
        // The two shafts turn about the same centre, so they cross at y = 0.6.
        scene.Rect({x, 0.6f}, {0.06f, 2.6f}, Color::Bytes(110, 72, 40), 18.0f);
        scene.Rect({x, 0.6f}, {0.06f, 2.6f}, Color::Bytes(110, 72, 40), -18.0f);
        for (const float side : {-1.0f, 1.0f}) {
            // The end of a shaft: half its length is 1.3, and at 18 degrees that is 1.3 × sin 18 =
            // 0.4 sideways and 1.3 × cos 18 = 1.24 up from 0.6. A new angle or length needs new
            // numbers here.
            const Vec2 tip{x + side * 0.4f, 1.83f};
            scene.Polygon({tip + Vec2{-0.08f, -0.2f}, tip + Vec2{0.08f, -0.2f}, tip + Vec2{0.0f, 0.12f}},
                          Color::Bytes(200, 208, 216));
        }
    }
    Floor(scene, Color::Bytes(70, 72, 80), Color::Bytes(50, 52, 60));
    return scene;
}
}  // namespace

const ShapeRecipe& Armoury() { return Cached<BuildArmoury>(); }

namespace {
ShapeRecipe BuildShopDog() {
    ShapeRecipe dog;
    const Color fur = Color::Bytes(200, 150, 90);
    const Color dark = Color::Bytes(130, 86, 46);
    // Ellipses take full width and height, circles a radius: this one, 0.6 high and centred at
    // 0.3, rests on y = 0.
    dog.Ellipse({0.12f, 0.3f}, {0.62f, 0.6f}, fur);                    // haunch
    dog.Polygon({{0.3f, 0.42f}, {0.55f, 0.3f}, {0.62f, 0.5f}}, dark);  // tail
    dog.Ellipse({-0.08f, 0.45f}, {0.36f, 0.6f}, fur);                  // chest
    dog.Rect({-0.16f, 0.12f}, {0.1f, 0.26f}, fur);                     // front legs
    dog.Rect({-0.02f, 0.12f}, {0.1f, 0.26f}, fur);
    dog.Ellipse({-0.16f, 0.02f}, {0.16f, 0.07f}, Color::White());
    dog.Ellipse({-0.02f, 0.02f}, {0.16f, 0.07f}, Color::White());
    dog.Circle({-0.14f, 0.8f}, 0.2f, fur);                                      // head
    dog.Ellipse({-0.32f, 0.74f}, {0.22f, 0.14f}, Color::Bytes(230, 200, 150));  // muzzle
    dog.Circle({-0.43f, 0.77f}, 0.04f, Color::Bytes(30, 24, 20));               // nose
    dog.Circle({-0.2f, 0.86f}, 0.03f, Color::Bytes(30, 24, 20));                // eye
    dog.Ellipse({-0.02f, 0.84f}, {0.12f, 0.26f}, dark, 20.0f);                  // ear
    dog.Rect({-0.1f, 0.6f}, {0.3f, 0.05f}, Color::Bytes(190, 40, 40));          // collar
    dog.Circle({-0.16f, 0.56f}, 0.035f, Color::Bytes(240, 190, 50));
    return dog;
}
}  // namespace

const ShapeRecipe& ShopDog() { return Cached<BuildShopDog>(); }

namespace {
ShapeRecipe BuildJailGateFrame() {
    ShapeRecipe frame;
    const Color iron = Color::Bytes(50, 52, 58);
    frame.Rect({-1.3f, 0.0f}, {0.16f, 2.9f}, iron);
    frame.Rect({1.3f, 0.0f}, {0.16f, 2.9f}, iron);
    // The posts' outer edges are at ±(1.3 + 0.08), so a beam 2.76 wide ends flush with them.
    frame.Rect({0.0f, 1.4f}, {2.76f, 0.16f}, iron);
    for (const float x : {-1.3f, 1.3f}) frame.Circle({x, 1.4f}, 0.12f, Color::Bytes(90, 92, 100));
    return frame;
}
}  // namespace

const ShapeRecipe& JailGateFrame() { return Cached<BuildJailGateFrame>(); }

namespace {
ShapeRecipe BuildJailGateBars() {
    ShapeRecipe bars;
    const Color iron = Color::Bytes(64, 66, 74);
    const Color shine = Color::Bytes(120, 124, 134);
    for (int bar = 0; bar < 7; ++bar) {
        // Seven bars 0.35 apart, from -1.05 to 1.05, so the middle one stands on x = 0.
        const float x = -1.05f + 0.35f * static_cast<float>(bar);
        bars.Rect({x, 0.0f}, {0.08f, 2.7f}, iron);
        bars.Rect({x - 0.02f, 0.0f}, {0.02f, 2.7f}, shine);
    }
    // The crossbars reach ±1.25 while the posts begin at ±1.22, so their ends tuck behind the
    // frame, which the store draws in front.
    bars.Rect({0.0f, 0.7f}, {2.5f, 0.1f}, iron);
    bars.Rect({0.0f, -0.7f}, {2.5f, 0.1f}, iron);
    bars.Rect({0.95f, 0.0f}, {0.22f, 0.3f}, Color::Bytes(150, 110, 40));  // the lock
    bars.Circle({0.95f, 0.02f}, 0.04f, Color::Bytes(30, 24, 20));
    return bars;
}
}  // namespace

const ShapeRecipe& JailGateBars() { return Cached<BuildJailGateBars>(); }

namespace {
ShapeRecipe BuildWeaponPlaque() {
    ShapeRecipe plaque;
    plaque.Ellipse({0.0f, 0.0f}, {1.7f, 2.5f}, Color::Bytes(70, 44, 24));
    // Each axis is 0.16 shorter than the one beneath, which leaves a dark rim 0.08 wide at the
    // ends of both axes.
    plaque.Ellipse({0.0f, 0.0f}, {1.54f, 2.34f}, Color::Bytes(140, 92, 52));
    plaque.Ellipse({0.0f, 0.1f}, {1.2f, 1.9f}, Color::Bytes(160, 110, 64));
    for (const float y : {-0.95f, 0.95f}) plaque.Circle({0.0f, y}, 0.06f, Color::Bytes(214, 170, 70));
    return plaque;
}
}  // namespace

const ShapeRecipe& WeaponPlaque() { return Cached<BuildWeaponPlaque>(); }

namespace {
ShapeRecipe BuildGoldChest() {
    ShapeRecipe chest;
    const Color wood = Color::Bytes(130, 78, 38);
    const Color band = Color::Bytes(214, 170, 70);
    // The screen above the chest, with a play mark.
    chest.Rect({0.0f, 1.95f}, {1.7f, 1.05f}, Color::Bytes(30, 30, 40));
    chest.Rect({0.0f, 1.95f}, {1.55f, 0.9f}, Color::Bytes(60, 130, 190));
    chest.Polygon({{-0.18f, 1.72f}, {-0.18f, 2.18f}, {0.24f, 1.95f}}, Color::White());
    chest.Rect({0.0f, 1.36f}, {0.08f, 0.2f}, Color::Bytes(30, 30, 40));
    // Coins heaped over the open chest.
    chest.Ellipse({0.0f, 0.95f}, {1.7f, 0.5f}, Color::Bytes(255, 204, 64));
    for (const Vec2 coin : {Vec2{-0.5f, 1.0f}, Vec2{-0.15f, 1.12f}, Vec2{0.25f, 1.05f}, Vec2{0.55f, 0.95f}}) {
        chest.Circle(coin, 0.14f, Color::Bytes(190, 135, 30));
        chest.Circle(coin, 0.1f, Color::Bytes(255, 226, 120));
    }
    // The body follows the coins so that it hides the lower part of the heap, which reaches down
    // to y = 0.7 while the box's top is at 0.9.
    chest.Rect({0.0f, 0.45f}, {2.0f, 0.9f}, wood);
    chest.Rect({0.0f, 0.85f}, {2.1f, 0.14f}, band);
    chest.Rect({-0.7f, 0.45f}, {0.14f, 0.9f}, band);
    chest.Rect({0.7f, 0.45f}, {0.14f, 0.9f}, band);
    chest.Rect({0.0f, 0.55f}, {0.26f, 0.3f}, band);
    chest.Circle({0.0f, 0.55f}, 0.05f, Color::Bytes(40, 30, 20));
    return chest;
}
}  // namespace

const ShapeRecipe& GoldChest() { return Cached<BuildGoldChest>(); }

// The key holds both size and colour, since either changes the shapes. At 460 × 140 the corner
// radius is 42; from a height of 160 the cap of 48 takes over. The insets need a width above 40
// and a height above 18.
const ShapeRecipe& StoreButtonFace(Vec2 size, Color color) {
    static RecipeCache<SizeColor> cache;
    return cache.Get(SizeColor{size, color}, [&](ShapeRecipe& recipe) {
        const float radius = std::fmin(size.y * 0.3f, 48.0f);
        RoundedBox(recipe, {}, size, radius, Darker(color, 0.7f));
        // Raised by 3, the front leaves 6 pixels of dark edge at the top and 12 at the bottom,
        // which gives the button its thickness.
        RoundedBox(recipe, {0.0f, 3.0f}, {size.x - 14.0f, size.y - 18.0f}, radius * 0.8f, color);
        RoundedBox(recipe, {0.0f, size.y * 0.2f}, {size.x - 40.0f, size.y * 0.22f}, size.y * 0.1f,
                   Lighter(color, 0.35f).WithAlpha(0.8f));
    });
}

const ShapeRecipe& StoreButtonBase(Vec2 size, Color color) {
    static RecipeCache<SizeColor> cache;
    return cache.Get(SizeColor{size, color}, [&](ShapeRecipe& recipe) {
        const float radius = std::fmin(size.y * 0.3f, 48.0f);
        // The shadow is 8 larger and 4 lower than the base: level with its top, 4 out at the sides
        // and 8 below.
        RoundedBox(recipe, {0.0f, -4.0f}, size + Vec2{8.0f, 8.0f}, radius, Color::Bytes(0, 0, 0, 90));
        RoundedBox(recipe, {}, size, radius, Darker(color, 0.4f));
    });
}

// The direction is not part of the key, so each direction has its own cache; with one shared
// cache, equal sizes would return the same arrow for both.
const ShapeRecipe& ArrowButton(Vec2 size, bool pointsRight) {
    static RecipeCache<Vec2> rightArrows;
    static RecipeCache<Vec2> leftArrows;
    return (pointsRight ? rightArrows : leftArrows).Get(size, [&](ShapeRecipe& recipe) {
        const float radius = std::fmin(size.x, size.y) * 0.5f;
        recipe.Circle({0.0f, -6.0f}, radius, Color::Bytes(60, 36, 18));
        recipe.Circle({}, radius, Color::Bytes(150, 100, 56));
        recipe.Circle({0.0f, 3.0f}, radius * 0.84f, Color::Bytes(196, 140, 80));
        const float side = pointsRight ? 1.0f : -1.0f;
        // The sign mirrors the triangle. At 130 × 130 the radius is 65, so the right arrow runs
        // from x = -19.5 to its tip at 29.25.
        recipe.Polygon({{-side * radius * 0.3f, radius * 0.5f},
                        {side * radius * 0.45f, 0.0f},
                        {-side * radius * 0.3f, -radius * 0.5f}},
                       Color::Bytes(250, 240, 220));
    });
}

const ShapeRecipe& SelectionFrame(Vec2 size) {
    static RecipeCache<Vec2> cache;
    return cache.Get(size, [&](ShapeRecipe& recipe) {
        const float thickness = 14.0f;
        const Color gold = Color::Bytes(255, 204, 64);
        // The bars are centred on the edges of the size, so the frame reaches 7 pixels beyond it,
        // and the added thickness fills the corners. The middle stays empty for the cell to show
        // through.
        recipe.Rect({0.0f, size.y * 0.5f}, {size.x + thickness, thickness}, gold);
        recipe.Rect({0.0f, -size.y * 0.5f}, {size.x + thickness, thickness}, gold);
        recipe.Rect({size.x * 0.5f, 0.0f}, {thickness, size.y + thickness}, gold);
        recipe.Rect({-size.x * 0.5f, 0.0f}, {thickness, size.y + thickness}, gold);
    });
}

const ShapeRecipe& GridCell(Vec2 size) {
    static RecipeCache<Vec2> cache;
    return cache.Get(size, [&](ShapeRecipe& recipe) {
        RoundedBox(recipe, {0.0f, -6.0f}, size, 26.0f, Color::Bytes(60, 36, 18));
        RoundedBox(recipe, {}, size, 26.0f, Color::Bytes(122, 80, 46));
        // The parchment leaves a border of 10 at the sides, 8 at the top and 16 at the bottom.
        RoundedBox(recipe, {0.0f, 4.0f}, size - Vec2{20.0f, 24.0f}, 20.0f, Color::Bytes(230, 206, 160));
    });
}

}  // namespace content::art
