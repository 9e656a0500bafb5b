#pragma once

#include "platform/engine/Behaviour.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

// The older controller's fatigue, as a bar the player can read: empty when rested,
// full at the point where the next miss exhausts, its colour warming as it fills. It
// reads the game manager's `fatigue` and changes nothing the rules read.
class FatigueMeter final : public engine::Behaviour {
public:
    engine::Slider* bar = nullptr;
    engine::Text* label = nullptr;

protected:
    // Every frame: the bar, its colour and its label from the meter.
    void OnFrame() override;
};

}  // namespace game
