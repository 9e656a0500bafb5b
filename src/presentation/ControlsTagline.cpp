/*
 * Keeps the controls line in step with how the game is being played. Enabling, each frame and a
 * change of keys all lead to Show(), which compares the touch state with the one last written.
 */
#include "presentation/ControlsTagline.h"

#include <cctype>

#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"

namespace game {

std::string ControlsTagline::KeysLine(const engine::KeyNames& names) {
    const auto upper = [](std::string text) {
        // toupper() is undefined for most negative values, which a plain char may hold, hence the
        // cast.
        for (char& letter : text) letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
        return text;
    };
    return upper(names.AttackKey()) + " ATTACKS  -  " + upper(names.ParryKey()) + " PARRIES";
}

void ControlsTagline::KeysChanged() { Show(true); }

void ControlsTagline::OnEnable() { Show(false); }

void ControlsTagline::OnFrame() { Show(false); }

void ControlsTagline::Show(bool again) {
    engine::Text* text = gameObject().Get<engine::Text>();
    if (text == nullptr) return;
    const engine::Input& input = world().input();
    const bool touch = input.touchScreen() && !input.keyboardUsed();
    // New key names do not show in `touch`, so KeysChanged() has to force the rewrite.
    if (shown_ && !again && touch == shownTouch_) return;
    text->text = touch ? std::string(kTouchLine) : KeysLine(input.keyNames());
    shown_ = true;
    shownTouch_ = touch;
}

}  // namespace game
