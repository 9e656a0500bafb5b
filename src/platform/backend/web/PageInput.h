#pragma once

#include <vector>

#include "platform/engine/FieldView.h"

namespace engine {
class Input;
}

namespace backend {

// What the player does on the page, handed to the game once a frame; its page half
// is PageInput.js. Each finger is its own tap as it goes down (two thumbs attack and
// parry together), a left click is one too, and keys count by the letter on them:
// X and Z (and the Right and Left arrows), left Alt, left Control, Escape and
// Backspace as they go down, not their repeats.
class PageInput final {
public:
    // Listens to the page's canvas and keys; made once.
    PageInput();

    // Moves what happened since the last call into `input`: keys as they are (a key
    // of the keyboard tells the game one is in use), taps in the pixels of `area`
    // (where the game draws on the canvas); taps outside it go nowhere. A device
    // that points with a finger, or a finger on the canvas, tells the game it is
    // played on a touch screen.
    void Take(engine::Input& input, engine::Viewport area);

private:
    std::vector<float> events_;
    bool touchScreen_ = false;
};

}  // namespace backend
