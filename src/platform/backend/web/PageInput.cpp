#include "platform/backend/web/PageInput.h"

#include <cstddef>

#include "platform/engine/Input.h"

// The page half, in PageInput.js.
extern "C" {
void ParryInputStart();
int ParryInputTake(float* out, int most);
}

namespace {

// At most this many events (three numbers each) are taken in one frame; the rest wait.
constexpr std::size_t kMostEvents = 64;
// What the page queues between frames, three numbers each: a tap at canvas pixels x,
// y; a key going down, as engine::KeyCode's number.
constexpr int kTapEvent = 1;
constexpr int kKeyEvent = 2;

}  // namespace

namespace backend {

PageInput::PageInput() : events_(kMostEvents * 3) { ParryInputStart(); }

void PageInput::Take(engine::Input& input, engine::Viewport field) {
    const int count = ParryInputTake(events_.data(), static_cast<int>(kMostEvents));
    for (int index = 0; index < count; ++index) {
        const float* event = &events_[static_cast<std::size_t>(index) * 3];
        const int kind = static_cast<int>(event[0]);
        if (kind == kKeyEvent) {
            input.QueuePressed(static_cast<int>(event[1]));
        } else if (kind == kTapEvent) {
            const engine::Vec2 onField{event[1] - static_cast<float>(field.x), event[2] - static_cast<float>(field.y)};
            if (onField.x < 0.0f || onField.y < 0.0f || onField.x >= static_cast<float>(field.width) ||
                onField.y >= static_cast<float>(field.height)) {
                continue;
            }
            input.QueueTapAt(onField);
        }
    }
}

}  // namespace backend
