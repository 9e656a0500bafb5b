#pragma once

#include <functional>

#include "platform/engine/Math.h"

namespace engine {
class GameObject;
class Slider;
class World;
}  // namespace engine

namespace game {
class Store;
}

namespace content {

// The store screen of the main menu.
struct StoreScreenParts {
    engine::GameObject* scenery = nullptr;   // the world part: walls, racks, dog, gate; carries the Store
    engine::GameObject* controls = nullptr;  // the canvas part: tabs, arrows, texts, the action button
    game::Store* store = nullptr;
};

// Builds the store: its scenery and racks in the world (every character and weapon
// drawn as the game draws them, in catalogue order, 5 units apart), its controls on
// `canvas`, and the crew grid, opened from the store, on `overlays`. Both parts
// start switched off; the caller adds the way back and hands them to the menu.
StoreScreenParts BuildStoreScreen(engine::World& world, engine::GameObject& canvas, engine::GameObject& overlays);

// The two arrows of a rack, named after the operations they call, `arrowX` either
// side of the middle at `arrowY`, and the page indicator named `indicatorName` at
// `indicatorY`, counting `pages` steps (the first already shows one step of the bar).
engine::Slider& MakeRackArrows(engine::GameObject& controls, float arrowX, float arrowY, engine::Vec2 arrowSize,
                               std::function<void()> goLeft, std::function<void()> goRight, const char* indicatorName,
                               float indicatorY, int pages);

// The confirmation before the store's purchases are wiped, on `overlays`, and the
// options-panel button at `position` on `optionsCard` that asks for it.
void BuildResetPurchases(engine::GameObject& optionsCard, float buttonY, engine::GameObject& overlays,
                         game::Store& store);

}  // namespace content
