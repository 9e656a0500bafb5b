/*
 * Copies the game manager's fatigue into a slider's value and colour and into a text label each
 * frame, skipping whichever of the two is unset.
 */
#include "presentation/FatigueMeter.h"

#include <algorithm>

#include "platform/engine/Slider.h"
#include "platform/engine/Ui.h"
#include "state/GameManager.h"

namespace game {

namespace {
// The meter's value at which the player is exhausted.
constexpr float kExhaustedAt = 100.0f;
constexpr engine::Color kRested = engine::Color::Bytes(110, 200, 90);
constexpr engine::Color kTired = engine::Color::Bytes(240, 70, 50);

engine::Color Mix(engine::Color from, engine::Color to, float amount) {
    return {from.r + (to.r - from.r) * amount, from.g + (to.g - from.g) * amount, from.b + (to.b - from.b) * amount,
            1.0f};
}
}  // namespace

void FatigueMeter::OnFrame() {
    const float fatigue = GameManager::Instance->fatigue;
    // Clamping keeps both the bar and the colour mix in range: a fatigue of 50 gives 0.5, and 130
    // gives 1.
    const float fraction = std::clamp(fatigue / kExhaustedAt, 0.0f, 1.0f);
    if (bar != nullptr) {
        bar->minValue = 0.0f;
        bar->maxValue = 1.0f;
        bar->value = fraction;
        // At 0.5 the fill is halfway between the two colours, about (175, 135, 70) in bytes.
        bar->fill = Mix(kRested, kTired, fraction);
    }
    if (label != nullptr) label->text = fatigue >= kExhaustedAt ? "WORN OUT!" : "FATIGUE";
}

}  // namespace game
