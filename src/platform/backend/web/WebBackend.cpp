#include "platform/backend/web/WebBackend.h"

namespace backend {

WebBackend::WebBackend() { PlaceField(); }

void WebBackend::PlaceField() {
    if (renderer_.FitCanvas()) lostFrame_ = true;
    const engine::ScreenSize canvas = renderer_.canvasSize();
    if (canvas.width == canvas_.width && canvas.height == canvas_.height) return;
    canvas_ = canvas;
    field_ = engine::FieldViewport(canvas_.width, canvas_.height);
    renderer_.SetField(field_);
    lostFrame_ = true;
}

bool WebBackend::PumpEvents(engine::Input& input) {
    PlaceField();
    input_.Take(input, field_);
    return true;
}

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
