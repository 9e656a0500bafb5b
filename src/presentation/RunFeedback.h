#pragma once

#include <array>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Sequence.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
struct ShapeRecipe;
}  // namespace engine

namespace game {

class PlayerSide;

// What a run shows of the player's health: one heart per point the controller starts
// a run with (the lost ones empty), and when a point is lost a red flash of the
// character and a short shake of the view (with reduced motion: the emptied heart
// swells for a moment, and the view stays still). It only watches the controller's
// `health`; it changes nothing the rules read. Lives on an object that stays
// switched on for the whole run, so a shake it starts always finishes.
class RunFeedback final : public engine::Behaviour {
public:
    static constexpr int kHearts = 2;

    PlayerSide* controller = nullptr;
    engine::GameObject* cameraShake = nullptr;  // the camera, with its CameraShake
    std::array<engine::Image*, kHearts> hearts{};
    const engine::ShapeRecipe* fullHeart = nullptr;
    const engine::ShapeRecipe* emptyHeart = nullptr;

    // The character's flash, on real time so that it shows over a stopped game too.
    engine::Sequence Hurt();

protected:
    // First frame: the character, and the weapon made to vanish with it.
    void OnFirstEnable() override;
    // Every frame: the hearts, and the flash and shake when health has dropped.
    void OnFrame() override;

private:
    void TintCharacter(float redness);

    engine::GameObject* character_ = nullptr;
    int shownHealth_ = -1;
};

}  // namespace game
