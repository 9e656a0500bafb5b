#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Sequence.h"

namespace game {

// The visible sign of a gold drop (the gold itself is counted at the kill): rises
// from where the enemy died, slows to a stop and is gone after 1 s of game time.
// Pooled under "Coin", on the layer that ray casts ignore.
class Coin final : public engine::Behaviour {
public:
    // Rising speed factor; 10 at every switch-on, lowered by 10 per second.
    float speed = 10.0f;

    // Under the coin: 1 s of game time, the "Coin" sound stopped, switched off.
    engine::Sequence Destroy();

protected:
    void OnEnable() override;
    // Every frame: slows down, moves up by 0.5 × speed per second (still while time stops).
    void OnFrame() override;
};

}  // namespace game
