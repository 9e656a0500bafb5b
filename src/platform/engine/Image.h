#pragma once

#include "platform/engine/Widget.h"

namespace engine {

struct ShapeRecipe;

// A filled box or a drawing, in reference pixels. Panels block taps to what lies
// beneath them.
class Image final : public Widget {
public:
    Image() : Widget(WidgetKind::Image) {}
    explicit Image(Color fill, const ShapeRecipe* drawing = nullptr)
        : Widget(WidgetKind::Image), color(fill), recipe(drawing) {}

    Color color = Color::White();
    const ShapeRecipe* recipe = nullptr;  // drawn in the box's local pixels when set
    bool blocksTaps = true;
    float fillAmount = 1.0f;  // 0..1, fills a plain box from the left (bars)
};

}  // namespace engine
