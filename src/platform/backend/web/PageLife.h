#pragma once

namespace backend {

// The page's life around the game; its page half is PageLife.js. Made once, it
// registers the service worker that keeps this build for offline starts, and
// follows the page's visibility: the sound stops while the page is hidden and plays
// on when it is back, and the page calls the game's `parry_page_left` the moment the
// player leaves. It keeps the screen on and buzzes the phone when asked to.
class PageLife final {
public:
    PageLife();

    // The screen stays on (the Wake Lock API where the browser has it) while `on`; set
    // every frame, passed to the page only when it changes.
    void KeepScreenOn(bool on);
    // A short vibration, where the phone has one and its player has not asked the
    // system for reduced motion.
    void Buzz(int milliseconds);

private:
    bool screenOn_ = false;
};

}  // namespace backend
