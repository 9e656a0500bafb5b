/*
 * Each switch-on restarts the coin's rise and its countdown, which ends by switching it off.
 */
#include "enemies/Coin.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "presentation/AudioManager.h"

namespace game {

void Coin::OnEnable() {
    speed = 10.0f;
    StartSequence("Destroy", Destroy());
}

void Coin::OnFrame() {
    const float frame = world().DeltaTime();
    // From 10 to 0 in one second, a climb of about 2.5 units.
    speed -= 10.0f * frame;
    gameObject().Translate(engine::Vec2{0.0f, 0.5f} * (frame * speed));
}

engine::Sequence Coin::Destroy() {
    co_await engine::WaitSeconds(1.0);
    AudioManager::instance->Stop("Coin");
    gameObject().SetActive(false);
}

}  // namespace game
