/*
 * Forwards construction, screen and vibration requests straight to the page's script; the one
 * state kept is the last screen request, false at first.
 */
#include "platform/backend/web/PageLife.h"

// The page half, in PageLife.js.
extern "C" {
void ParryLifeStart();
void ParryLifeKeepAwake(int on);
void ParryLifeBuzz(int milliseconds);
}

namespace backend {

PageLife::PageLife() { ParryLifeStart(); }

void PageLife::KeepScreenOn(bool on) {
    if (on == screenOn_) return;
    screenOn_ = on;
    ParryLifeKeepAwake(on ? 1 : 0);
}

void PageLife::Buzz(int milliseconds) { ParryLifeBuzz(milliseconds); }

}  // namespace backend
