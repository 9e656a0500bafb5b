#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Sequence.h"

namespace engine {
class GameObject;
}

namespace game {

// On the camera ("Main Camera") of the game and trials scenes: bounces the view up
// and down when the player's action hits something, harder the lower the score.
class CameraShake final : public engine::Behaviour {
public:
    // Set in the scene; the shake leaves it alone.
    engine::GameObject* background = nullptr;

    // The shake: eight relative moves of this camera along its own vertical axis,
    // each followed by 0.05 s of real time, with amplitudes from the band of the
    // current score. The caller starts it under its own object, so it stops with the
    // caller; overlapping shakes add up and each one ends where it began.
    engine::Sequence CamShake();
};

}  // namespace game
