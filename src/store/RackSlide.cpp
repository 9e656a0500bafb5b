/*
 * Moves a rack by linear blending from its starting place to the target, one step per frame of
 * unscaled time.
 */
#include "store/RackSlide.h"

#include <algorithm>

#include "platform/engine/World.h"

namespace game {

engine::Sequence SlideRack(engine::GameObject* rack, const engine::Vec2* target, float overTime) {
    if (rack == nullptr || target == nullptr) co_return;
    float elapsed = 0.0f;
    const engine::Vec2 start = rack->localPosition;
    while (elapsed < overTime) {
        elapsed += rack->world().UnscaledDeltaTime();
        // The last step can pass the end, so the fraction is capped at 1: with 0.05 seconds and
        // frames of 0.02 it runs 0.4, 0.8, 1.
        const float blend = std::min(elapsed / overTime, 1.0f);
        rack->localPosition = start + (*target - start) * blend;
        co_await engine::NextFrame();
    }
    rack->localPosition = *target;
}

}  // namespace game
