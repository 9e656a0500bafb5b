#pragma once

#include "platform/engine/Behaviour.h"

namespace game {

// The line that names the keys: shown only once a keyboard has been used, so that a
// touch screen never speaks of keys it does not have. On a Text's object; reads
// nothing of the play and changes nothing in it.
class KeysHint final : public engine::Behaviour {
protected:
    // When the object is switched on and every frame: the text shows while a
    // keyboard has been used in this session.
    void OnEnable() override;
    void OnFrame() override;

private:
    void Show();
};

}  // namespace game
