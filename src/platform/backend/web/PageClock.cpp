/*
 * Turns the gap between two calls into seconds, from 0 to kLongestStep: 250 ms gives 0.1. The
 * first call has no gap and gives kFirstStep.
 */
#include "platform/backend/web/PageClock.h"

#include <emscripten.h>

#include <algorithm>

namespace backend {

double PageClock::NextFrameSeconds() {
    const double now = emscripten_get_now();
    if (!started_) {
        started_ = true;
        lastMilliseconds_ = now;
        return kFirstStep;
    }
    const double elapsed = std::max(0.0, now - lastMilliseconds_) / 1000.0;
    lastMilliseconds_ = now;
    return std::min(elapsed, kLongestStep);
}

}  // namespace backend
