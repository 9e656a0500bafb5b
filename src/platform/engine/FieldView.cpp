/*
 * Fits the largest 9:16 rectangle into a window and centres it, in whole pixels.
 */
#include "platform/engine/FieldView.h"

#include <algorithm>
#include <cstdint>

namespace engine {

Viewport FieldViewport(int windowWidth, int windowHeight) {
    // A zero or negative size counts as one pixel, so the view is never empty.
    windowWidth = std::max(windowWidth, 1);
    windowHeight = std::max(windowHeight, 1);
    Viewport view;
    // Wider than 9:16: the height sets the size. Whole pixels, never beyond the window.
    if (static_cast<std::int64_t>(windowWidth) * kFieldAspectHeight >=
        static_cast<std::int64_t>(windowHeight) * kFieldAspectWidth) {
        view.height = windowHeight;
        // The product is taken in 64 bits and the division rounds down: a 1920 × 1080 window gives
        // 1080 * 9 / 16 = 607 wide, at x = 656.
        view.width = std::max(1, static_cast<int>(static_cast<std::int64_t>(windowHeight) * kFieldAspectWidth /
                                                  kFieldAspectHeight));
    } else {
        view.width = windowWidth;
        view.height = std::max(1, static_cast<int>(static_cast<std::int64_t>(windowWidth) * kFieldAspectHeight /
                                                   kFieldAspectWidth));
    }
    view.x = (windowWidth - view.width) / 2;
    view.y = (windowHeight - view.height) / 2;
    return view;
}

}  // namespace engine
