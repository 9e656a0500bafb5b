/*
 * Builds the vector drawings of the playable characters and of the weapons they hold, and hands
 * them out by catalogue number. Each drawing has a builder that appends shapes to a recipe from
 * back to front, so the order of calls decides what covers what. Ordinary figures share the leg,
 * body and head helpers, and the others paint their own parts but put the hand at the same point.
 * Weapons are laid out upright and then tilted in one pass when their array is built. The two
 * lookups turn a number into an index into arrays that are filled on first use and then kept for
 * the process.
 */
#include "content/CharacterArt.h"

#include <array>
#include <cmath>
#include <vector>

#include "content/Cached.h"
#include "content/EnemyArt.h"
#include "state/Catalogue.h"

namespace content {

namespace {

using engine::Color;
using engine::ShapeRecipe;
using engine::Vec2;

// --- palette -------------------------------------------------------------------------

constexpr Color kSkin = Color::Bytes(236, 188, 150);
constexpr Color kEye = Color::Bytes(30, 24, 20);
constexpr Color kBlack = Color::Bytes(28, 26, 30);
// Buckles, crowns, guards, coins and a telescope tube all take this colour, so a change here
// reaches both characters and weapons.
constexpr Color kGold = Color::Bytes(240, 190, 50);
constexpr Color kDarkGold = Color::Bytes(190, 135, 30);
constexpr Color kSteel = Color::Bytes(200, 208, 216);
constexpr Color kSteelEdge = Color::Bytes(238, 244, 250);
constexpr Color kIron = Color::Bytes(85, 90, 100);
constexpr Color kWood = Color::Bytes(125, 80, 45);
constexpr Color kDarkWood = Color::Bytes(90, 55, 30);
constexpr Color kLeather = Color::Bytes(70, 45, 30);
using bones::kBone;
using bones::kBoneShade;

// Where the front hand of an ordinary figure is, relative to its feet.
constexpr Vec2 kHand{0.34f, 0.72f};

// --- figures -------------------------------------------------------------------------

// The parts most figures share, in painting order: back leg, body, front leg, head.
struct Figure {
    // These four have no default, so a figure lists them in this order: trousers, boots, coat,
    // belt.
    Color trousers;
    Color boots;
    Color coat;
    Color belt;
    // Colours only the hand that Body paints. Head takes its skin as a separate argument, so a
    // figure with another skin must give the same colour to both.
    Color skin = kSkin;
};

// Rect takes a centre and a full size, so the boots, 0.1 high and centred at 0.05, rest exactly on
// y = 0. The trousers run from 0.05 to 0.47 and are painted first, which lets the boots cover
// their lower ends. Call this before Body, whose coat starts at 0.45 and hides the trouser tops.
void Legs(ShapeRecipe& drawing, const Figure& figure) {
    drawing.Rect({-0.1f, 0.26f}, {0.15f, 0.42f}, figure.trousers);
    drawing.Rect({0.12f, 0.26f}, {0.15f, 0.42f}, figure.trousers);
    drawing.Rect({-0.08f, 0.05f}, {0.22f, 0.1f}, figure.boots);
    drawing.Rect({0.15f, 0.05f}, {0.22f, 0.1f}, figure.boots);
}

// Expects the legs to be painted already. The buckle is gold for every figure, whatever the belt's
// colour.
void Body(ShapeRecipe& drawing, const Figure& figure) {
    // Back arm behind the coat, then the coat, the belt and the front arm reaching
    // out to the hand that holds the weapon.
    drawing.Rect({-0.22f, 0.78f}, {0.13f, 0.4f}, figure.coat, -8.0f);
    drawing.Rect({0.0f, 0.74f}, {0.48f, 0.58f}, figure.coat);
    drawing.Rect({0.0f, 0.52f}, {0.5f, 0.08f}, figure.belt);
    drawing.Rect({0.05f, 0.52f}, {0.09f, 0.09f}, kGold);
    // Turned 25 degrees clockwise about its centre, the sleeve ends near (0.34, 0.76), just above
    // the middle of the hand at (0.34, 0.72). The hand circle painted next therefore covers the
    // cuff.
    drawing.Rect({0.2f, 0.82f}, {0.3f, 0.13f}, figure.coat, -25.0f);
    drawing.Circle(kHand, 0.07f, figure.skin);
}

// Paints a bare head whose top is at 1.22 + 0.21 = 1.43. Hair, hats, beards and masks that lie
// over the face have to be added after this call, and anything hanging behind the head before it.
void Head(ShapeRecipe& drawing, Color skin) {
    drawing.Circle({0.02f, 1.22f}, 0.21f, skin);
    drawing.Circle({0.22f, 1.2f}, 0.05f, skin);  // nose, facing right
    drawing.Circle({0.12f, 1.27f}, 0.035f, kEye);
}

// The brim's lower edge is at 1.36, below the top of the head at 1.43, so this must follow Head or
// the scalp would show over the hat.
void Tricorn(ShapeRecipe& drawing, Color hat, Color trim) {
    drawing.Polygon({{-0.3f, 1.36f}, {0.32f, 1.36f}, {0.24f, 1.46f}, {0.1f, 1.62f}, {-0.1f, 1.62f}, {-0.24f, 1.46f}},
                    hat);
    drawing.Rect({0.01f, 1.38f}, {0.62f, 0.04f}, trim);
}

ShapeRecipe CaptainGorvick() {
    // The captain: long red coat, black tricorn with a skull, a bushy brown beard.
    ShapeRecipe drawing;
    const Figure figure{Color::Bytes(40, 40, 70), kBlack, Color::Bytes(180, 30, 35), kLeather};
    Legs(drawing, figure);
    Body(drawing, figure);
    // Painted after Body so that it runs over the coat and belt, from 0.47 to 1.03, the full
    // height of the coat above the waist.
    drawing.Rect({0.0f, 0.75f}, {0.1f, 0.56f}, kGold);  // coat buttons strip
    Head(drawing, kSkin);
    // The beard follows Head because it covers the lower part of the face, and its top edge stays
    // below the eye at 1.27.
    drawing.Polygon({{-0.12f, 1.2f}, {0.22f, 1.14f}, {0.16f, 0.98f}, {0.02f, 0.94f}, {-0.1f, 1.02f}},
                    Color::Bytes(110, 60, 30));
    Tricorn(drawing, kBlack, kGold);
    drawing.Circle({0.02f, 1.5f}, 0.05f, kBone);
    return drawing;
}

// The long hair is painted before the legs and body so that it hangs behind them, while the
// bandana and the hair on the crown come after Head and lie over it.
ShapeRecipe Ruby() {
    // Red hair down her back, a green jerkin and a red bandana.
    ShapeRecipe drawing;
    const Figure figure{Color::Bytes(90, 60, 40), Color::Bytes(60, 35, 25), Color::Bytes(40, 140, 80),
                        Color::Bytes(200, 170, 60)};
    drawing.Polygon({{-0.22f, 1.34f}, {0.02f, 1.4f}, {-0.08f, 0.82f}, {-0.32f, 0.86f}}, Color::Bytes(200, 45, 30));
    Legs(drawing, figure);
    Body(drawing, figure);
    Head(drawing, kSkin);
    drawing.Polygon({{-0.21f, 1.3f}, {0.22f, 1.32f}, {0.16f, 1.44f}, {-0.17f, 1.44f}}, Color::Bytes(220, 30, 40));
    drawing.Polygon({{-0.2f, 1.36f}, {-0.38f, 1.28f}, {-0.34f, 1.42f}}, Color::Bytes(220, 30, 40));
    drawing.Circle({0.0f, 1.48f}, 0.16f, Color::Bytes(200, 45, 30));
    drawing.Circle({0.18f, 1.1f}, 0.03f, kGold);  // earring
    return drawing;
}

// The proportions differ too much for the shared helpers, so every part is painted here. The tail
// comes first to stay behind the body, and the hand still sits at kHand so that a weapon meets it.
ShapeRecipe Monkey() {
    // A ship's monkey: brown fur, a long curling tail, big ears, a little red fez.
    ShapeRecipe drawing;
    const Color fur = Color::Bytes(120, 75, 40);
    const Color face = Color::Bytes(220, 180, 130);
    drawing.Polygon({{-0.2f, 0.45f},
                     {-0.55f, 0.4f},
                     {-0.7f, 0.7f},
                     {-0.6f, 0.95f},
                     {-0.5f, 0.9f},
                     {-0.58f, 0.72f},
                     {-0.48f, 0.52f},
                     {-0.2f, 0.55f}},
                    fur);
    // The foot of each leg touches y = 0, since the ellipse is 0.32 high and centred at 0.16.
    drawing.Ellipse({-0.06f, 0.16f}, {0.16f, 0.32f}, fur);
    drawing.Ellipse({0.12f, 0.16f}, {0.16f, 0.32f}, fur);
    drawing.Ellipse({0.02f, 0.58f}, {0.5f, 0.6f}, fur);
    drawing.Ellipse({0.06f, 0.56f}, {0.3f, 0.4f}, face);
    drawing.Rect({0.22f, 0.72f}, {0.26f, 0.11f}, fur, -20.0f);
    drawing.Circle(kHand, 0.07f, face);
    drawing.Circle({-0.17f, 1.12f}, 0.1f, fur);  // ear
    drawing.Circle({0.02f, 1.08f}, 0.24f, fur);
    drawing.Ellipse({0.1f, 1.04f}, {0.3f, 0.28f}, face);
    drawing.Circle({0.13f, 1.12f}, 0.035f, kEye);
    drawing.Rect({0.16f, 0.96f}, {0.1f, 0.02f}, kEye);
    drawing.Polygon({{-0.1f, 1.26f}, {0.12f, 1.26f}, {0.09f, 1.42f}, {-0.07f, 1.42f}}, Color::Bytes(200, 35, 40));
    drawing.Rect({0.08f, 1.4f}, {0.04f, 0.1f}, kGold, -30.0f);
    return drawing;
}

// The cloak is painted in two pieces: the back before the legs and body, and the hood after the
// head and mask, so that the figure stands inside it.
ShapeRecipe Rogue() {
    // A hooded rogue in a dark purple cloak, masked, only the eyes showing.
    ShapeRecipe drawing;
    const Color cloak = Color::Bytes(70, 40, 95);
    const Figure figure{Color::Bytes(45, 45, 50), kBlack, Color::Bytes(95, 60, 125), kBlack};
    drawing.Polygon({{-0.34f, 0.4f}, {-0.1f, 1.3f}, {0.1f, 1.3f}, {0.1f, 0.5f}}, cloak);
    Legs(drawing, figure);
    Body(drawing, figure);
    Head(drawing, kSkin);
    drawing.Rect({0.06f, 1.13f}, {0.36f, 0.14f}, kBlack);  // mask
    drawing.Polygon(
        {{-0.26f, 1.1f}, {-0.22f, 1.4f}, {0.0f, 1.58f}, {0.2f, 1.46f}, {0.12f, 1.38f}, {-0.08f, 1.4f}, {-0.14f, 1.06f}},
        cloak);
    // Same centre as the eye that Head painted but a little larger, 0.04 against 0.035, so it
    // hides the dark one completely. Moving the eye in Head means moving this one too.
    drawing.Circle({0.12f, 1.27f}, 0.04f, Color::Bytes(250, 220, 80));  // a glinting eye
    return drawing;
}

// The legs reach from 0 to 0.28, where the box begins, and the box ends at 0.84, where the mouth
// opens. The dark mouth is painted before the tongue, teeth and eye, which would otherwise vanish
// behind it.
ShapeRecipe Mimic() {
    // A treasure chest that walks: stubby legs, a gaping lid full of teeth, a tongue.
    ShapeRecipe drawing;
    const Color chest = Color::Bytes(150, 95, 45);
    drawing.Rect({-0.16f, 0.14f}, {0.12f, 0.28f}, kDarkWood);
    drawing.Rect({0.16f, 0.14f}, {0.12f, 0.28f}, kDarkWood);
    drawing.Rect({0.0f, 0.56f}, {0.76f, 0.56f}, chest);
    drawing.Rect({0.0f, 0.56f}, {0.08f, 0.56f}, kGold);
    drawing.Rect({0.0f, 0.3f}, {0.78f, 0.06f}, kGold);
    drawing.Polygon({{-0.38f, 0.84f}, {0.38f, 0.84f}, {0.48f, 1.3f}, {-0.3f, 1.42f}}, Color::Bytes(40, 10, 15));
    drawing.Polygon({{-0.1f, 0.86f}, {0.36f, 0.86f}, {0.3f, 1.02f}, {0.06f, 1.0f}}, Color::Bytes(220, 80, 110));
    // Five teeth, 0.12 wide and 0.16 apart, stand on the box's top edge at 0.84: the first starts
    // at x = -0.3, the second at -0.14 and the last at 0.34.
    for (int tooth = 0; tooth < 5; ++tooth) {
        const float x = -0.3f + 0.16f * static_cast<float>(tooth);
        drawing.Polygon({{x, 0.84f}, {x + 0.12f, 0.84f}, {x + 0.06f, 0.96f}}, kBone);
    }
    drawing.Polygon({{-0.4f, 1.36f}, {0.5f, 1.26f}, {0.52f, 1.4f}, {-0.36f, 1.56f}}, chest);
    drawing.Polygon({{-0.38f, 1.4f}, {0.5f, 1.3f}, {0.51f, 1.36f}, {-0.37f, 1.47f}}, kGold);
    drawing.Circle({0.1f, 1.2f}, 0.06f, Color::Bytes(255, 230, 60));  // the eye in the dark
    drawing.Circle({0.11f, 1.2f}, 0.025f, kEye);
    drawing.Rect({0.36f, 0.66f}, {0.14f, 0.1f}, kDarkWood, -20.0f);
    drawing.Circle(kHand, 0.07f, kDarkWood);
    return drawing;
}

// The tail takes the place of legs, with the fin's outer tips on y = 0. The arms are bare, so they
// are painted here in skin colour instead of through Body, and only the head is shared.
ShapeRecipe Mermaid() {
    // A mermaid standing on her tail fin: teal scales, shell top, long golden hair.
    ShapeRecipe drawing;
    const Color tail = Color::Bytes(30, 170, 160);
    const Color fin = Color::Bytes(60, 210, 190);
    const Color hair = Color::Bytes(245, 175, 60);
    drawing.Polygon({{-0.22f, 1.36f}, {0.0f, 1.42f}, {-0.1f, 0.6f}, {-0.36f, 0.66f}}, hair);
    drawing.Polygon({{-0.3f, 0.0f}, {0.0f, 0.14f}, {0.3f, 0.0f}, {0.14f, 0.2f}, {-0.14f, 0.2f}}, fin);
    drawing.Polygon({{-0.2f, 0.6f}, {0.22f, 0.6f}, {0.12f, 0.3f}, {0.06f, 0.16f}, {-0.06f, 0.16f}, {-0.16f, 0.32f}},
                    tail);
    drawing.Rect({-0.2f, 0.82f}, {0.11f, 0.36f}, kSkin, -8.0f);
    drawing.Rect({0.0f, 0.78f}, {0.4f, 0.42f}, kSkin);
    drawing.Circle({-0.06f, 0.88f}, 0.09f, Color::Bytes(240, 120, 160));
    drawing.Circle({0.1f, 0.88f}, 0.09f, Color::Bytes(240, 120, 160));
    drawing.Rect({0.2f, 0.82f}, {0.28f, 0.1f}, kSkin, -25.0f);
    drawing.Circle(kHand, 0.07f, kSkin);
    Head(drawing, kSkin);
    // Hair over the crown has to follow Head, whereas the long fall of hair was painted first to
    // lie behind the back.
    drawing.Ellipse({-0.04f, 1.38f}, {0.46f, 0.2f}, hair);
    drawing.Circle({-0.16f, 1.36f}, 0.05f, Color::Bytes(250, 250, 250));  // a pearl
    return drawing;
}

// Uses none of the shared helpers, since they paint solid clothes and flesh. The leg bones come
// before the trousers so that the ragged hem falls over them.
ShapeRecipe Deadbones() {
    // A skeleton pirate: bone-white skull and ribs, a black bandana, tattered trousers.
    ShapeRecipe drawing;
    drawing.Rect({-0.1f, 0.24f}, {0.07f, 0.46f}, kBone);
    drawing.Rect({0.12f, 0.24f}, {0.07f, 0.46f}, kBone);
    drawing.Polygon(
        {{-0.2f, 0.52f}, {0.22f, 0.52f}, {0.24f, 0.3f}, {0.14f, 0.36f}, {0.04f, 0.28f}, {-0.06f, 0.36f}, {-0.2f, 0.3f}},
        Color::Bytes(60, 70, 110));
    drawing.Rect({-0.2f, 0.78f}, {0.06f, 0.4f}, kBoneShade, -8.0f);
    drawing.Rect({0.0f, 0.76f}, {0.06f, 0.5f}, kBone);  // spine
    // Ribs climb by 0.1 and narrow by 0.03 each time: the lowest is 0.36 wide at 0.66 and the
    // highest 0.27 wide at 0.96. Painted after the spine, they cross in front of it.
    for (int rib = 0; rib < 4; ++rib) {
        drawing.Rect({0.0f, 0.66f + 0.1f * static_cast<float>(rib)}, {0.36f - 0.03f * static_cast<float>(rib), 0.04f},
                     kBone);
    }
    drawing.Rect({0.2f, 0.82f}, {0.3f, 0.06f}, kBone, -25.0f);
    drawing.Circle(kHand, 0.06f, kBone);
    drawing.Circle({0.02f, 1.24f}, 0.21f, kBone);
    drawing.Rect({0.08f, 1.06f}, {0.22f, 0.1f}, kBone);
    drawing.Circle({0.1f, 1.26f}, 0.06f, kBlack);
    drawing.Polygon({{0.2f, 1.18f}, {0.24f, 1.13f}, {0.17f, 1.13f}}, kBlack);
    // The strips sit at x = 0.02, 0.08 and 0.14, inside the jaw, which spans -0.03 to 0.19.
    for (int tooth = 0; tooth < 3; ++tooth) {
        drawing.Rect({0.02f + 0.06f * static_cast<float>(tooth), 1.06f}, {0.015f, 0.08f}, kBoneShade);
    }
    drawing.Polygon({{-0.2f, 1.32f}, {0.22f, 1.34f}, {0.16f, 1.46f}, {-0.16f, 1.46f}}, kBlack);
    drawing.Polygon({{-0.19f, 1.36f}, {-0.36f, 1.24f}, {-0.3f, 1.4f}}, kBlack);
    return drawing;
}

// The robe reaches the ground, so no legs are painted. As no Figure is used, the hand and head are
// given the same blue skin as two separate literals that have to be kept alike.
ShapeRecipe Poseidon() {
    // The sea king: sea-green robe, a long white beard and a golden crown.
    ShapeRecipe drawing;
    const Color robe = Color::Bytes(20, 120, 140);
    const Color beard = Color::Bytes(245, 245, 250);
    drawing.Polygon({{-0.3f, 0.0f}, {0.32f, 0.0f}, {0.22f, 1.0f}, {-0.22f, 1.0f}}, robe);
    drawing.Rect({-0.22f, 0.8f}, {0.13f, 0.4f}, robe, -8.0f);
    drawing.Polygon({{-0.3f, 0.0f}, {0.32f, 0.0f}, {0.3f, 0.08f}, {-0.28f, 0.08f}}, kGold);
    drawing.Rect({0.2f, 0.82f}, {0.3f, 0.13f}, robe, -25.0f);
    drawing.Circle(kHand, 0.07f, Color::Bytes(170, 215, 225));
    Head(drawing, Color::Bytes(170, 215, 225));
    // Painted after the robe, arm and head because it falls from the face to 0.7, well down the
    // chest.
    drawing.Polygon({{-0.14f, 1.2f}, {0.24f, 1.14f}, {0.14f, 0.82f}, {0.02f, 0.7f}, {-0.08f, 0.9f}}, beard);
    drawing.Polygon({{-0.2f, 1.36f},
                     {0.24f, 1.36f},
                     {0.26f, 1.62f},
                     {0.14f, 1.48f},
                     {0.02f, 1.64f},
                     {-0.1f, 1.48f},
                     {-0.22f, 1.62f}},
                    kGold);
    drawing.Circle({0.02f, 1.42f}, 0.04f, Color::Bytes(60, 140, 230));
    return drawing;
}

// --- weapons -------------------------------------------------------------------------

// Weapons are drawn upright in their own frame, grip at the origin, then tilted
// forward together so a figure holds them leaning towards the enemies.
constexpr float kWeaponTilt = -25.0f;

// Rotates a point about the origin, counterclockwise for positive degrees with y pointing up. With
// -25 degrees, (0, 1) becomes about (0.42, 0.91): what pointed straight up now leans right.
Vec2 Turn(Vec2 point, float degrees) {
    const float radians = degrees * 3.14159265f / 180.0f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    return {point.x * cosine - point.y * sine, point.x * sine + point.y * cosine};
}

// Turns each shape's centre, its own rotation and its points by one angle about the origin, so the
// weapon moves as a rigid whole and the grip stays in the hand. The hammer's head, centred at (0,
// 0.72), ends up near (0.30, 0.65). Turning the centres alone would leave the parts upright along
// a slanted line.
ShapeRecipe Tilted(ShapeRecipe upright) {
    for (engine::Shape& shape : upright.shapes) {
        shape.center = Turn(shape.center, kWeaponTilt);
        shape.rotation += kWeaponTilt;
        for (Vec2& point : shape.points) point = Turn(point, kWeaponTilt);
    }
    return upright;
}

// The length is the whole grip, centred on the origin, so half of it lies below the hand with the
// pommel at its end. The default runs from -0.12 to 0.12, just short of the blades, which start at
// 0.14.
void Grip(ShapeRecipe& drawing, Color grip, float length = 0.24f) {
    drawing.Rect({0.0f, 0.0f}, {0.07f, length}, grip);
    drawing.Circle({0.0f, -length * 0.5f}, 0.05f, kDarkGold);
}

// The length measures only the parallel sides, and the point adds 0.1 above them. With 0.6 the
// sides end at 0.74 and the tip is at 0.84. The bright strip stops where the sides do.
void StraightBlade(ShapeRecipe& drawing, Color blade, Color edge, float length) {
    drawing.Polygon(
        {{-0.05f, 0.14f}, {0.05f, 0.14f}, {0.05f, 0.14f + length}, {0.0f, 0.24f + length}, {-0.05f, 0.14f + length}},
        blade);
    drawing.Rect({0.02f, 0.14f + length * 0.5f}, {0.02f, length}, edge);
}

// The size is fixed, from 0.14 to a tip at 0.9, and the bend goes to the right, the side on which
// the tilt brings the weapon forward.
void CurvedBlade(ShapeRecipe& drawing, Color blade, Color edge) {
    drawing.Polygon(
        {{-0.05f, 0.14f}, {0.06f, 0.14f}, {0.14f, 0.5f}, {0.16f, 0.78f}, {0.06f, 0.9f}, {0.06f, 0.66f}, {0.0f, 0.4f}},
        blade);
    drawing.Polygon({{0.06f, 0.14f}, {0.09f, 0.14f}, {0.17f, 0.5f}, {0.16f, 0.78f}, {0.14f, 0.5f}}, edge);
}

ShapeRecipe BasicSword() {
    ShapeRecipe drawing;
    Grip(drawing, kLeather);
    // The crossguard spans 0.105 to 0.155, which closes the small gap between the grip's top at
    // 0.12 and the blade's foot at 0.14.
    drawing.Rect({0.0f, 0.13f}, {0.24f, 0.05f}, kIron);
    StraightBlade(drawing, kSteel, kSteelEdge, 0.6f);
    return drawing;
}

// Serves two catalogue entries that differ only in these colours; the grip and the bright edge are
// the same for both. The gem comes last because it sits where guard and blade meet.
ShapeRecipe Cutlass(Color blade, Color guard, Color gem) {
    ShapeRecipe drawing;
    Grip(drawing, kDarkWood);
    drawing.Polygon({{-0.12f, 0.14f}, {0.1f, 0.14f}, {0.12f, -0.02f}, {0.05f, -0.14f}, {0.08f, 0.06f}}, guard);
    CurvedBlade(drawing, blade, kSteelEdge);
    drawing.Circle({0.0f, 0.14f}, 0.04f, gem);
    return drawing;
}

// The handle is centred at 0.3 rather than at the origin, so about 0.125 of it sticks out below
// the hand and the rest carries the head.
ShapeRecipe Axe() {
    ShapeRecipe drawing;
    drawing.Rect({0.0f, 0.3f}, {0.07f, 0.85f}, kWood);
    drawing.Polygon({{0.03f, 0.56f}, {0.3f, 0.46f}, {0.34f, 0.62f}, {0.3f, 0.8f}, {0.03f, 0.7f}}, kSteel);
    drawing.Polygon({{0.3f, 0.46f}, {0.34f, 0.62f}, {0.3f, 0.8f}, {0.28f, 0.62f}}, kSteelEdge);
    return drawing;
}

// The handle ends at 0.68, inside the head that starts at 0.62, so no gap shows. The lighter band
// is 0.02 wider than the head and stands out slightly at both ends.
ShapeRecipe Hammer() {
    ShapeRecipe drawing;
    drawing.Rect({0.0f, 0.28f}, {0.07f, 0.8f}, kWood);
    drawing.Rect({0.0f, 0.72f}, {0.4f, 0.2f}, kIron);
    drawing.Rect({0.0f, 0.72f}, {0.42f, 0.04f}, Color::Bytes(120, 125, 135));
    return drawing;
}

ShapeRecipe Flail() {
    ShapeRecipe drawing;
    Grip(drawing, kWood, 0.36f);
    // The chain leaves the top of the grip and drifts right as it climbs, from (0, 0.22) to (0.09,
    // 0.46), ending just under the ball.
    for (int link = 0; link < 4; ++link) {
        drawing.Circle({0.03f * static_cast<float>(link), 0.22f + 0.08f * static_cast<float>(link)}, 0.028f, kIron);
    }
    const Vec2 ball{0.14f, 0.6f};
    // Eight spikes, 45 degrees apart. Each is a triangle with its base across the ball's centre
    // and its tip 0.16 away; number 2, turned by 90 degrees, points left. The ball, of radius
    // 0.11, is painted afterwards to cover the bases, leaving 0.05 of each spike in view.
    for (int spike = 0; spike < 8; ++spike) {
        const Vec2 out = Turn({0.0f, 0.16f}, 45.0f * static_cast<float>(spike));
        const Vec2 side = Turn({0.04f, 0.0f}, 45.0f * static_cast<float>(spike));
        drawing.Polygon({ball + side, ball + out, ball - side}, kSteel);
    }
    drawing.Circle(ball, 0.11f, kIron);
    return drawing;
}

// The twig has the same colour as the shaft so that the two read as one piece of wood, and the
// leaf sits at the twig's outer end.
ShapeRecipe Stick() {
    ShapeRecipe drawing;
    drawing.Polygon({{-0.04f, -0.14f}, {0.04f, -0.14f}, {0.05f, 0.4f}, {0.08f, 0.75f}, {0.02f, 0.76f}, {-0.02f, 0.4f}},
                    Color::Bytes(150, 105, 60));
    drawing.Circle({0.02f, 0.34f}, 0.04f, kDarkWood);  // knot
    drawing.Polygon({{0.04f, 0.5f}, {0.18f, 0.6f}, {0.05f, 0.56f}}, Color::Bytes(150, 105, 60));
    drawing.Ellipse({0.18f, 0.62f}, {0.08f, 0.05f}, Color::Bytes(90, 160, 60), 30.0f);  // a leaf still on it
    return drawing;
}

// The lash is a single polygon, sampled at eleven points along a curve. It starts at y = 0.15,
// exactly the top of the 0.3 long grip.
ShapeRecipe Whip() {
    ShapeRecipe drawing;
    Grip(drawing, kLeather, 0.3f);
    std::vector<Vec2> lash;
    std::vector<Vec2> back;
    for (int step = 0; step <= 10; ++step) {
        const float t = static_cast<float>(step) / 10.0f;
        // The square on x makes the lash leave the grip straight up and bend forward later:
        // halfway along it is at (0.125, 0.425), at the end at (0.5, 0.7).
        const Vec2 at{0.5f * t * t, 0.15f + 0.55f * t};
        // This is half the thickness, added on either side. It shrinks from 0.038 at the grip to
        // 0.008 at the tip, so the end never narrows to nothing.
        const float width = 0.03f * (1.0f - t) + 0.008f;
        lash.push_back({at.x - width, at.y});
        back.push_back({at.x + width, at.y});
    }
    // The right side is appended from tip to grip, so the outline goes up one side and down the
    // other. In its original order the two sides would cross and the shape would fold over itself.
    lash.insert(lash.end(), back.rbegin(), back.rend());
    drawing.Polygon(lash, Color::Bytes(110, 70, 40));
    return drawing;
}

// Three tubes, each narrower than the one below, overlap by 0.01 so that no seam shows: the first
// ends at 0.23 and the second begins at 0.22.
ShapeRecipe Telescope() {
    ShapeRecipe drawing;
    drawing.Rect({0.0f, 0.06f}, {0.14f, 0.34f}, kDarkGold);
    drawing.Rect({0.0f, 0.38f}, {0.11f, 0.32f}, kGold);
    drawing.Rect({0.0f, 0.66f}, {0.08f, 0.26f}, Color::Bytes(250, 215, 100));
    drawing.Rect({0.0f, 0.22f}, {0.15f, 0.03f}, kLeather);
    drawing.Rect({0.0f, 0.8f}, {0.09f, 0.03f}, Color::Bytes(140, 200, 230));  // lens
    return drawing;
}

// Body, shoulders and neck share one glass colour and meet edge to edge at 0.36 and 0.48, so they
// read as one bottle. The label has to come after the glass, and its mark after the label.
ShapeRecipe RumBottle() {
    ShapeRecipe drawing;
    const Color glass = Color::Bytes(60, 110, 50);
    drawing.Rect({0.0f, 0.16f}, {0.2f, 0.4f}, glass);
    drawing.Polygon({{-0.1f, 0.36f}, {0.1f, 0.36f}, {0.04f, 0.48f}, {-0.04f, 0.48f}}, glass);
    drawing.Rect({0.0f, 0.56f}, {0.07f, 0.16f}, glass);
    drawing.Rect({0.0f, 0.67f}, {0.06f, 0.07f}, Color::Bytes(200, 160, 110));  // cork
    drawing.Rect({0.0f, 0.14f}, {0.2f, 0.14f}, Color::Bytes(235, 220, 180));
    drawing.Polygon({{-0.04f, 0.1f}, {0.04f, 0.1f}, {0.0f, 0.19f}}, kBlack);  // a skull-ish mark
    return drawing;
}

ShapeRecipe Bone() {
    ShapeRecipe drawing;
    drawing.Rect({0.0f, 0.3f}, {0.08f, 0.7f}, kBone);
    // The two heights are the ends of the shaft, which is 0.7 long and centred at 0.3; a pair of
    // knobs goes on each.
    for (const float y : {-0.05f, 0.65f}) {
        drawing.Circle({-0.05f, y}, 0.06f, kBone);
        drawing.Circle({0.05f, y}, 0.06f, kBone);
    }
    drawing.Rect({0.02f, 0.3f}, {0.02f, 0.6f}, kBoneShade);
    return drawing;
}

// Held upside down, with the ring near the hand and the flukes at the top. The ring's opening is a
// dark disc painted over the iron, not a real hole, so the background does not show through it.
ShapeRecipe Anchor() {
    ShapeRecipe drawing;
    drawing.Circle({0.0f, -0.1f}, 0.07f, kIron);
    drawing.Circle({0.0f, -0.1f}, 0.035f, Color::Bytes(50, 52, 60));
    drawing.Rect({0.0f, 0.3f}, {0.07f, 0.74f}, kIron);
    drawing.Rect({0.0f, 0.04f}, {0.28f, 0.05f}, kIron);
    drawing.Polygon({{-0.3f, 0.78f},
                     {-0.22f, 0.6f},
                     {0.0f, 0.66f},
                     {0.22f, 0.6f},
                     {0.3f, 0.78f},
                     {0.22f, 0.7f},
                     {0.0f, 0.74f},
                     {-0.22f, 0.7f}},
                    kIron);
    drawing.Polygon({{-0.34f, 0.72f}, {-0.26f, 0.86f}, {-0.24f, 0.72f}}, kIron);
    drawing.Polygon({{0.34f, 0.72f}, {0.26f, 0.86f}, {0.24f, 0.72f}}, kIron);
    return drawing;
}

// The skull is painted over the handle, whose top at 0.64 ends inside it, and the sockets and nose
// go on last.
ShapeRecipe SkullMace() {
    ShapeRecipe drawing;
    drawing.Rect({0.0f, 0.26f}, {0.07f, 0.76f}, kDarkWood);
    drawing.Circle({0.0f, 0.72f}, 0.16f, kBone);
    drawing.Rect({0.0f, 0.58f}, {0.16f, 0.1f}, kBone);
    drawing.Circle({-0.06f, 0.74f}, 0.045f, kBlack);
    drawing.Circle({0.06f, 0.74f}, 0.045f, kBlack);
    drawing.Polygon({{-0.02f, 0.64f}, {0.02f, 0.64f}, {0.0f, 0.68f}}, kBlack);
    return drawing;
}

// The tie at 0.14 covers the place where the neck ends and the round bag begins. The coins are
// painted on top of the sack.
ShapeRecipe SackOfGold() {
    ShapeRecipe drawing;
    const Color sack = Color::Bytes(170, 135, 85);
    drawing.Rect({0.0f, 0.04f}, {0.06f, 0.2f}, sack);  // the gathered neck in the hand
    drawing.Rect({0.0f, 0.14f}, {0.12f, 0.04f}, kLeather);
    drawing.Ellipse({0.0f, 0.38f}, {0.4f, 0.46f}, sack);
    drawing.Circle({-0.06f, 0.4f}, 0.06f, kGold);
    drawing.Circle({0.08f, 0.32f}, 0.06f, kGold);
    drawing.Circle({0.02f, 0.5f}, 0.06f, kDarkGold);
    drawing.Polygon({{-0.03f, 0.26f}, {0.03f, 0.26f}, {0.0f, 0.2f}}, kLeather);
    return drawing;
}

// The darker strip shades the forward side, and the two small brown shapes finish the stem in the
// hand and the far tip.
ShapeRecipe Banana() {
    ShapeRecipe drawing;
    drawing.Polygon(
        {{-0.03f, -0.1f}, {0.04f, -0.1f}, {0.1f, 0.2f}, {0.12f, 0.5f}, {0.02f, 0.78f}, {0.04f, 0.5f}, {0.0f, 0.2f}},
        Color::Bytes(250, 215, 50));
    drawing.Polygon({{0.04f, 0.1f}, {0.08f, 0.1f}, {0.12f, 0.5f}, {0.1f, 0.5f}}, Color::Bytes(220, 180, 40));
    drawing.Rect({0.005f, -0.12f}, {0.06f, 0.05f}, Color::Bytes(100, 80, 30));
    drawing.Circle({0.02f, 0.78f}, 0.025f, Color::Bytes(90, 70, 30));
    return drawing;
}

// Head up, with the pale belly shifted to the right so that the fish faces forward like the other
// weapons, and the back fin on the left.
ShapeRecipe Fish() {
    ShapeRecipe drawing;
    const Color scales = Color::Bytes(110, 160, 200);
    drawing.Polygon({{0.0f, 0.04f}, {-0.14f, -0.12f}, {0.14f, -0.12f}},
                    Color::Bytes(80, 120, 170));  // tail in the hand
    drawing.Ellipse({0.0f, 0.38f}, {0.24f, 0.66f}, scales);
    drawing.Ellipse({0.04f, 0.36f}, {0.1f, 0.5f}, Color::Bytes(220, 230, 235));
    drawing.Polygon({{-0.1f, 0.36f}, {-0.22f, 0.3f}, {-0.1f, 0.46f}}, Color::Bytes(80, 120, 170));
    drawing.Circle({0.04f, 0.62f}, 0.03f, kEye);
    return drawing;
}

// The pale streak down the middle is painted last and stays within the blade, from 0.2 to 0.7.
ShapeRecipe PoisonBlade() {
    ShapeRecipe drawing;
    Grip(drawing, Color::Bytes(40, 60, 40));
    drawing.Polygon({{-0.16f, 0.1f}, {0.16f, 0.1f}, {0.1f, 0.16f}, {-0.1f, 0.16f}}, Color::Bytes(60, 90, 60));
    drawing.Polygon(
        {{-0.06f, 0.14f}, {0.06f, 0.14f}, {0.08f, 0.4f}, {0.04f, 0.6f}, {0.0f, 0.8f}, {-0.04f, 0.6f}, {-0.08f, 0.4f}},
        Color::Bytes(120, 220, 80));
    drawing.Ellipse({0.08f, 0.34f}, {0.05f, 0.08f}, Color::Bytes(170, 255, 90));  // a drip
    drawing.Rect({0.0f, 0.45f}, {0.02f, 0.5f}, Color::Bytes(200, 255, 170));
    return drawing;
}

ShapeRecipe Trident() {
    ShapeRecipe drawing;
    drawing.Rect({0.0f, 0.3f}, {0.05f, 1.0f}, kGold);
    drawing.Rect({0.0f, 0.78f}, {0.3f, 0.05f}, kGold);
    for (const float x : {-0.13f, 0.0f, 0.13f}) {
        // The middle prong stands 0.1 higher than the outer two. The exact comparison works
        // because x is taken straight from the list, where the middle value is written as 0.0f.
        const float top = x == 0.0f ? 1.08f : 0.98f;
        // These sums make each prong start at 0.76, inside the crossbar, and stop at top - 0.04,
        // where its point begins. The middle one runs from 0.76 to 1.04 and its tip reaches 1.14.
        drawing.Rect({x, (0.78f + top) * 0.5f - 0.03f}, {0.04f, top - 0.8f}, kGold);
        drawing.Polygon({{x - 0.045f, top - 0.04f}, {x + 0.045f, top - 0.04f}, {x, top + 0.06f}}, kDarkGold);
    }
    return drawing;
}

ShapeRecipe GhostlyBlade() {
    ShapeRecipe drawing;
    drawing.Ellipse({0.0f, 0.46f}, {0.3f, 0.86f}, Color::Bytes(150, 255, 240, 70));  // the glow
    Grip(drawing, Color::Bytes(60, 70, 90));
    drawing.Rect({0.0f, 0.13f}, {0.22f, 0.04f}, Color::Bytes(120, 130, 160));
    StraightBlade(drawing, Color::Bytes(170, 250, 245, 170), Color::Bytes(235, 255, 255, 220), 0.62f);
    return drawing;
}

// A drawing's place in this list is its catalogue number, so reordering gives characters each
// other's looks. Too many entries will not compile, but too few would: the missing ones at the end
// become empty drawings.
std::array<ShapeRecipe, game::Catalogue::kCharacterCount> BuildCharacters() {
    return {CaptainGorvick(), Ruby(), Monkey(), Rogue(), Mimic(), Mermaid(), Deadbones(), Poseidon()};
}

// Positions are catalogue numbers here as well, counted from 0: the plain sword is 0, the red
// cutlass 12 and the ghostly blade 18. New weapons must be drawn upright, because the tilt is
// applied to the whole list below.
std::array<ShapeRecipe, game::Catalogue::kWeaponCount> BuildWeapons() {
    const Color ruby = Color::Bytes(220, 30, 50);
    std::array<ShapeRecipe, game::Catalogue::kWeaponCount> upright{
        BasicSword(),
        Cutlass(kSteel, kGold, kGold),
        Axe(),
        Hammer(),
        Flail(),
        Stick(),
        Whip(),
        Telescope(),
        RumBottle(),
        Bone(),
        Anchor(),
        SkullMace(),
        Cutlass(Color::Bytes(235, 120, 130), kGold, ruby),
        SackOfGold(),
        Banana(),
        Fish(),
        PoisonBlade(),
        Trident(),
        GhostlyBlade(),
    };
    // Tilted takes its recipe by value, so moving each drawing in and assigning the result back
    // spares a copy of its shapes. This must run once per weapon, as a second pass would add
    // another 25 degrees.
    for (ShapeRecipe& drawing : upright) drawing = Tilted(std::move(drawing));
    return upright;
}

}  // namespace

// The number is checked before the cast, since a negative one would turn into a huge index. The
// first call builds the whole set of characters, and later calls only index into it.
const engine::ShapeRecipe& CharacterDrawing(int number) {
    return Cached<BuildCharacters>()[static_cast<std::size_t>(
        game::Catalogue::IsCharacter(number) ? number : game::Catalogue::kStartingItem)];
}

// Weapons have their own cache and their own range check, so asking for a character builds no
// weapon. Number 12 is a weapon here, while CharacterDrawing answers it with the starting
// character.
const engine::ShapeRecipe& WeaponDrawing(int number) {
    return Cached<BuildWeapons>()[static_cast<std::size_t>(
        game::Catalogue::IsWeapon(number) ? number : game::Catalogue::kStartingItem)];
}

// One answer serves everyone because each character's drawing puts its hand circle at kHand. A
// figure drawn with its hand elsewhere would need its own case here, or its weapon would float
// beside the hand.
engine::Vec2 CharacterHandPosition(int /*number*/) { return kHand; }

}  // namespace content
