#pragma once

#include "platform/engine/Behaviour.h"

namespace engine {
class GameObject;
}

namespace game {

// On the consent panel: the player's answer to personalised adverts.
class ConsentScript final : public engine::Behaviour {
public:
    engine::GameObject* consentPanel = nullptr;  // set by the scene

    // The panel's answer buttons: 1 allows personalised adverts, 0 refuses them.
    void GiveConsent(int consent);
    // A settings button: opens the panel again.
    void changeConsent();
};

}  // namespace game
