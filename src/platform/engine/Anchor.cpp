/*
 * Measures the gap between the field's edge and the window's safe edge in pixels and turns it into
 * a shift in canvas units.
 */
#include "platform/engine/Anchor.h"

#include "platform/engine/Ui.h"
#include "platform/engine/World.h"

namespace engine {

Vec2 Anchor::Shift(const World& world) const {
    const WindowLayout& window = world.window();
    const CanvasView view = CanvasViewFor(world);
    const Viewport& field = window.field;
    Vec2 shift{};
    // Window pixels grow downwards; canvas units upwards.
    if (across == AnchorSide::Low) {
        // With safe.left 0, the field starting at 100 and 50 pixels a unit, the shift is -2, so
        // the piece moves left.
        shift.x = static_cast<float>(window.safe.left - field.x) / view.pixelsPerUnit;
    } else if (across == AnchorSide::High) {
        shift.x = static_cast<float>((window.width - window.safe.right) - (field.x + field.width)) / view.pixelsPerUnit;
    }
    if (up == AnchorSide::High) {
        shift.y = static_cast<float>(field.y - window.safe.top) / view.pixelsPerUnit;
    } else if (up == AnchorSide::Low) {
        shift.y =
            static_cast<float>((field.y + field.height) - (window.height - window.safe.bottom)) / view.pixelsPerUnit;
    }
    return shift;
}

}  // namespace engine
