#pragma once

#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ui.h"

namespace engine {
class World;
}

namespace content {

// The look shared by every screen: parchment panels, sea-blue and gold buttons, and
// the sizes a thumb can hit on a phone. Positions and sizes are reference pixels
// (1080 × 1920, origin at the centre of the screen, y up).
namespace palette {
inline constexpr engine::Color kParchment = engine::Color::Bytes(236, 214, 168, 245);
inline constexpr engine::Color kInk = engine::Color::Bytes(58, 36, 20);
inline constexpr engine::Color kSeaButton = engine::Color::Bytes(32, 96, 140);
inline constexpr engine::Color kGoldButton = engine::Color::Bytes(214, 160, 40);
inline constexpr engine::Color kRedButton = engine::Color::Bytes(170, 52, 40);
inline constexpr engine::Color kShade = engine::Color::Bytes(10, 16, 28, 190);
inline constexpr engine::Color kGold = engine::Color::Bytes(255, 214, 90);
// Prices and gold gained, dark on the gold buttons and the parchment.
inline constexpr engine::Color kPriceGold = engine::Color::Bytes(70, 40, 10);
}  // namespace palette

// The whole screen in reference pixels, for the panels that shade it.
inline constexpr engine::Vec2 kReferenceScreen{1080.0f, 1920.0f};

engine::GameObject& MakeCanvas(engine::World& world, std::string name, int sortOrder = 0);

// An empty object to group controls (a screen, a panel's buttons).
engine::GameObject& MakeGroup(engine::GameObject& parent, std::string name, engine::Vec2 position = {});

engine::GameObject& MakePanel(engine::GameObject& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                              engine::Color color = palette::kParchment);

engine::Text& MakeText(engine::GameObject& parent, std::string name, std::string text, engine::Vec2 position,
                       engine::Vec2 size, float fontSize, engine::Color color = engine::Color::White());

// A button object named `name` (the operation it invokes) with a centred label.
engine::Button& MakeButton(engine::GameObject& parent, std::string name, std::string label, engine::Vec2 position,
                           engine::Vec2 size, std::function<void()> onClick,
                           engine::Color color = palette::kSeaButton);

// A toggle with its label to the left, in `labelColor`.
engine::Toggle& MakeToggle(engine::GameObject& parent, std::string name, std::string label, engine::Vec2 position,
                           std::function<void(bool)> onChange, engine::Color labelColor = engine::Color::White());

}  // namespace content
