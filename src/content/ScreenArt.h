#pragma once

#include <functional>
#include <string>

#include "content/Cached.h"
#include "content/UiKit.h"
#include "platform/engine/Math.h"
#include "platform/engine/ShapeRecipe.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace content {

// Drawings for the menu and run screens, in reference pixels centred on the widget
// that draws them. Each is built once and lives for the whole process, so widgets
// may keep pointers to them.
namespace art {

// A rounded button face of this size and colour, with a darker rim and a shine.
const engine::ShapeRecipe& ButtonFace(engine::Vec2 size, engine::Color color);
// A rounded parchment card with a wooden frame.
const engine::ShapeRecipe& Card(engine::Vec2 size);
// The pay-to-continue button: gold with a coin; and its free look, a green ribbon.
const engine::ShapeRecipe& PaidContinueButton(engine::Vec2 size);
const engine::ShapeRecipe& FreeContinueButton(engine::Vec2 size);
// The paid look greyed out: a continue the gold held cannot pay for.
const engine::ShapeRecipe& UnaffordableContinueButton(engine::Vec2 size);
// A gold coin of this diameter.
const engine::ShapeRecipe& Coin(float diameter);
// A heart of this width: full for a point of health left, empty for one lost.
const engine::ShapeRecipe& Heart(float size, bool full);
// The round pause button with its two bars.
const engine::ShapeRecipe& PauseButton(float diameter);
// A crocodile's head rising out of the water, mouth open, about 520 × 360.
const engine::ShapeRecipe& Croc();
// A skull over crossed cutlasses, about 260 × 260.
const engine::ShapeRecipe& JollyRoger();
// The game's icon: the emblem on a round of sea in a gold ring, 320 across.
inline constexpr float kGameIconExtent = 320.0f;
const engine::ShapeRecipe& GameIcon();
// The same icon for a launcher that cuts its own shape (circle, rounded square...):
// the whole 320 × 320 square in the page's dark ground, the icon shrunk into the
// middle circle that every such shape keeps (four fifths of the width across).
const engine::ShapeRecipe& MaskableGameIcon();
// How far from the screen's middle the menu's sky and sea reach, and its rows of
// crests, in reference pixels: past the edges of any window from 9:21 to 21:9.
inline constexpr float kMenuSceneryReach = 8000.0f;
inline constexpr float kMenuCrestReach = 2500.0f;
// The menu's still backdrop over the whole 1080 × 1920 screen and beyond it: sky,
// sun, island, sea.
const engine::ShapeRecipe& MenuBackdrop();
// The menu's moving scenery, drawn over the backdrop: a cloud about 300 × 140, a
// row of wave crests across the sea about its own middle (a little wider than the
// screen, so that it can roll; rows counted down from the horizon, every other one
// shifted), and the ship on the horizon, about 270 × 340 over its waterline.
const engine::ShapeRecipe& MenuCloud();
const engine::ShapeRecipe& MenuWaveCrestRow(int row);
const engine::ShapeRecipe& MenuShip();
// A small ship that sails along the loading bar, about 150 × 130.
const engine::ShapeRecipe& LoadingShip();

// Pieces the drawings share.
engine::Color Darker(engine::Color color, float factor);
engine::Color Lighter(engine::Color color, float amount);
// A box with round corners, centred on `center`.
void RoundedBox(engine::ShapeRecipe& recipe, engine::Vec2 center, engine::Vec2 size, float radius, engine::Color color);

struct SizeColor {
    engine::Vec2 size;
    engine::Color color;
    bool operator==(const SizeColor&) const = default;
};

}  // namespace art

// Widgets drawn with these.
// A button with the rounded face of its colour and a centred label.
engine::Button& MakeFacedButton(engine::GameObject& parent, std::string name, std::string label, engine::Vec2 position,
                                engine::Vec2 size, std::function<void()> onClick,
                                engine::Color color = palette::kSeaButton);
// A parchment card that blocks taps to what lies beneath it.
engine::GameObject& MakeCard(engine::GameObject& parent, std::string name, engine::Vec2 position, engine::Vec2 size);
// A yes-or-no question over the shaded screen, in the one look every confirmation
// has: its title, what the yes does, and the two answers, the yes in red on the left.
// Either answer closes it, the yes after its action; the keys that go back answer no.
// It starts closed.
struct ConfirmQuestion {
    const char* panelName;
    const char* titleName;
    const char* title;
    const char* noteName;
    const char* note;
    const char* yesName;
    const char* yesLabel;
    const char* noName;
    const char* noLabel;
};
engine::GameObject& MakeConfirmDialog(engine::GameObject& parent, const ConfirmQuestion& question,
                                      std::function<void()> onYes);
// A drawing that taps go through.
void MakePicture(engine::GameObject& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                 const engine::ShapeRecipe& drawing);
// A drawing made in world units (a character, a weapon, an enemy) shown on a canvas
// at `pixelsPerUnit` reference pixels a unit, its origin at `origin`; taps go through.
engine::GameObject& MakeWorldPicture(engine::GameObject& parent, std::string name, engine::Vec2 origin,
                                     float pixelsPerUnit, const engine::ShapeRecipe& drawing,
                                     engine::Color tint = engine::Color::White());

}  // namespace content
