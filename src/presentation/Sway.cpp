/*
 * Records the object's local position and rotation at creation, then each frame sets both afresh
 * from a sine of game time, so offsets never accumulate.
 */
#include "presentation/Sway.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "state/GameManager.h"

namespace game {

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

void Sway::OnCreate() {
    home_ = gameObject().localPosition;
    homeRotation_ = gameObject().localRotation;
}

void Sway::OnFrame() {
    if (period <= 0.0f) return;
    // With reduced motion the scenery rests where the scene put it.
    const bool still = GameManager::Instance != nullptr && GameManager::Instance->settings.reduceMotion;
    const double turns = world().time().time / period + phase;
    const float swing = still ? 0.0f : static_cast<float>(std::sin(turns * kTwoPi));
    engine::GameObject& self = gameObject();
    self.localPosition = {home_.x + reach.x * swing, home_.y + reach.y * swing};
    const float turn = roll * swing;
    // With a step of 0.2, a turn of 0.33 divides to 1.65, rounds to 2 and gives 0.4 degrees; a
    // step of zero or less turns smoothly.
    self.localRotation = homeRotation_ + (rollStep > 0.0f ? std::round(turn / rollStep) * rollStep : turn);
}

}  // namespace game
