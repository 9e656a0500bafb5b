#pragma once

#include "platform/engine/Component.h"

namespace engine {

// The root of a user interface. Children are placed in reference pixels (1080 × 1920,
// origin at the centre, y up); the canvas maps 1920 pixels to the field's height, so
// the layout keeps its proportions on any screen, and reaches past the field where the
// window does (see Anchor). Its object's scale is set so that a
// reference pixel is 10/1920 of a world unit: moves given in world units (the button
// press movement) look the same on the canvas as in the world.
class Canvas final : public Component {
public:
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;
    static constexpr float kUnitsPerPixel = 10.0f / kReferenceHeight;

    int sortOrder = 0;  // canvases with a higher order are drawn over lower ones

private:
    void Attached() override;
};

}  // namespace engine
