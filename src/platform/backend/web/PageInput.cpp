#include "platform/backend/web/PageInput.h"

#include <cstddef>

#include "platform/engine/Input.h"
#include "platform/engine/KeyBindings.h"

// The page half, in PageInput.js.
extern "C" {
int ParryInputStart();
int ParryInputTake(float* out, int most);
}

namespace {

// At most this many events (three numbers each) are taken in one frame; the rest wait.
constexpr std::size_t kMostEvents = 64;
// What the page queues between frames, three numbers each: a tap at canvas pixels x,
// y; a key going down, as engine::KeyCode's number; a finger (not a mouse or a pen)
// touching the canvas.
constexpr int kTapEvent = 1;
constexpr int kKeyEvent = 2;
constexpr int kFingerEvent = 3;

}  // namespace

namespace backend {

PageInput::PageInput() : events_(kMostEvents * 3), touchScreen_(ParryInputStart() != 0) {}

void PageInput::Take(engine::Input& input, engine::Viewport area) {
    const int count = ParryInputTake(events_.data(), static_cast<int>(kMostEvents));
    if (touchScreen_) input.NoteTouchScreen();
    for (int index = 0; index < count; ++index) {
        const float* event = &events_[static_cast<std::size_t>(index) * 3];
        const int kind = static_cast<int>(event[0]);
        if (kind == kKeyEvent) {
            const int code = static_cast<int>(event[1]);
            if (!engine::KeyCode::IsPad(code)) input.NoteKeyboard();
            input.QueuePressed(code);
        } else if (kind == kFingerEvent) {
            touchScreen_ = true;
            input.NoteTouchScreen();
        } else if (kind == kTapEvent) {
            const engine::Vec2 at{event[1] - static_cast<float>(area.x), event[2] - static_cast<float>(area.y)};
            if (at.x < 0.0f || at.y < 0.0f || at.x >= static_cast<float>(area.width) ||
                at.y >= static_cast<float>(area.height)) {
                continue;
            }
            input.QueueTapAt(at);
        }
    }
}

}  // namespace backend
