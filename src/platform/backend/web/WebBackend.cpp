#include "platform/backend/web/WebBackend.h"

namespace backend {

WebBackend::WebBackend() { PlaceField(); }

void WebBackend::PlaceField() {
    if (renderer_.FitCanvas()) lostFrame_ = true;
    const engine::ScreenSize canvas = renderer_.canvasSize();
    const engine::WindowLayout layout = engine::LayoutWindow(canvas.width, canvas.height, renderer_.safeInsets());
    if (layout == layout_) return;
    layout_ = layout;
    field_ = layout_.field;
    // The game draws the whole canvas: the scenery to the screen's edges, the field
    // inside the safe area.
    renderer_.SetField({0, 0, layout_.width, layout_.height});
    lostFrame_ = true;
}

bool WebBackend::PumpEvents(engine::Input& input) {
    PlaceField();
    input_.Take(input, {0, 0, layout_.width, layout_.height});
    return true;
}

// Reading clears the flag, so a loss is reported once, however many resizes led to it.
bool WebBackend::TakeLostFrame() {
    const bool lost = lostFrame_;
    lostFrame_ = false;
    return lost;
}

bool WebBackend::SaveScreenshot(const std::string& /*path*/, std::string& error) {
    error = "the page cannot write files; take the browser's own screenshot";
    return false;
}

}  // namespace backend
