/*
 * Matches the text's enabled state to the input's keyboard flag, on enable and again each frame,
 * writing only when the two differ.
 */
#include "presentation/KeysHint.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"

namespace game {

void KeysHint::OnEnable() { Show(); }

void KeysHint::OnFrame() { Show(); }

void KeysHint::Show() {
    engine::Text* text = gameObject().Get<engine::Text>();
    const bool used = world().input().keyboardUsed();
    if (text != nullptr && text->enabled() != used) text->SetEnabled(used);
}

}  // namespace game
