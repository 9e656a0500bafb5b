#pragma once

#include "platform/engine/Behaviour.h"

namespace engine {
class GameObject;
}

namespace game {

// The store-rating prompt of the phone package: a small card over the game while the
// package shows its prompt, which the player answers or puts off. Lives for the
// whole process, like the package.
class RatingDialog final : public engine::Behaviour {
public:
    engine::GameObject* dialog = nullptr;  // set by the scene

    // The card's buttons.
    void RateNow();
    void Later();
    void NeverAsk();

    static RatingDialog* instance;

protected:
    void OnCreate() override;
    // Every frame: shown exactly while the package shows its prompt.
    void OnFrame() override;
    void OnDestroy() override;
};

}  // namespace game
