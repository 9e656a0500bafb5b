#pragma once

#include <string>

#include "platform/engine/Widget.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

// A text display. Sizes are in reference pixels.
class Text final : public Widget {
public:
    Text() : Widget(WidgetKind::Text) {}
    explicit Text(std::string content, float pixels = 64.0f)
        : Widget(WidgetKind::Text), text(std::move(content)), fontSize(pixels) {}

    std::string text;
    float fontSize = 64.0f;
    Color color = Color::White();
    TextAlign align = TextAlign::Center;
    bool outline = true;  // a dark rim that keeps text readable over the sea and sky
    // Texts shown with the same non-zero row are drawn at one size: the largest at
    // which every one of them fits its box (a row of buttons reads as one).
    int sizeRow = 0;
};

}  // namespace engine
