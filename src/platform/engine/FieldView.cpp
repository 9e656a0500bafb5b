#include "platform/engine/FieldView.h"

#include <algorithm>
#include <cstdint>

namespace engine {

Viewport FieldViewport(int windowWidth, int windowHeight) {
    windowWidth = std::max(windowWidth, 1);
    windowHeight = std::max(windowHeight, 1);
    Viewport view;
    // Wider than 9:16: the height sets the size. Whole pixels, never beyond the window.
    if (static_cast<std::int64_t>(windowWidth) * kFieldAspectHeight >=
        static_cast<std::int64_t>(windowHeight) * kFieldAspectWidth) {
        view.height = windowHeight;
        view.width = std::max(
            1, static_cast<int>(static_cast<std::int64_t>(windowHeight) * kFieldAspectWidth / kFieldAspectHeight));
    } else {
        view.width = windowWidth;
        view.height = std::max(
            1, static_cast<int>(static_cast<std::int64_t>(windowWidth) * kFieldAspectHeight / kFieldAspectWidth));
    }
    view.x = (windowWidth - view.width) / 2;
    view.y = (windowHeight - view.height) / 2;
    return view;
}

}  // namespace engine

namespace engine {

WindowLayout LayoutWindow(int windowWidth, int windowHeight, SafeInsets safe) {
    WindowLayout layout;
    layout.width = std::max(windowWidth, 1);
    layout.height = std::max(windowHeight, 1);
    // Insets that would leave no safe area at all are cut to half the window each.
    const auto clampInset = [](int inset, int extent) { return std::clamp(inset, 0, (extent - 1) / 2); };
    layout.safe = {clampInset(safe.left, layout.width), clampInset(safe.top, layout.height),
                   clampInset(safe.right, layout.width), clampInset(safe.bottom, layout.height)};
    // The field, and everything laid out on it, stays clear of a notch or the
    // system's bars: it is fitted into the safe area, in its middle.
    const int safeWidth = layout.width - layout.safe.left - layout.safe.right;
    const int safeHeight = layout.height - layout.safe.top - layout.safe.bottom;
    layout.field = FieldViewport(safeWidth, safeHeight);
    layout.field.x += layout.safe.left;
    layout.field.y += layout.safe.top;
    return layout;
}

}  // namespace engine
