#pragma once

#include "platform/engine/Widget.h"

namespace engine {

// A horizontal bar showing a value between `minValue` and `maxValue`.
class Slider final : public Widget {
public:
    Slider() : Widget(WidgetKind::Slider) {}

    float value = 0.0f;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    Color background = Color::Bytes(40, 30, 20, 200);
    Color fill = Color::Bytes(240, 200, 80);

    float Fraction() const {
        if (maxValue <= minValue) return 0.0f;
        const float fraction = (value - minValue) / (maxValue - minValue);
        return fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
    }
};

}  // namespace engine
