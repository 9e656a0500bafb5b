#pragma once

#include "platform/engine/Behaviour.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace platform {
class LocalRewardedVideoService;
}

namespace game {

// The stand-in advert network's own screen: while a video is on show it covers the
// game with the advert, its countdown to the reward and a close button. It lives for
// the whole process, like the network; a copy brought by a later load of the main
// menu removes itself.
class AdvertScreen final : public engine::Behaviour {
public:
    engine::GameObject* screen = nullptr;   // set by the scene: shown while a video runs
    engine::Text* countdownText = nullptr;  // set by the scene
    engine::Text* closeLabel = nullptr;     // set by the scene

    // The screen's buttons.
    void CloseAdvert();
    void LearnMore();

    static AdvertScreen* instance;

protected:
    // Creation: keeps the first one across scene loads, removes later copies.
    void OnCreate() override;
    // Every frame: follows the video on show.
    void OnFrame() override;
    void OnDestroy() override;

private:
    platform::LocalRewardedVideoService* Network() const;
};

}  // namespace game
