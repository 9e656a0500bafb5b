#pragma once

#include "platform/engine/Behaviour.h"

namespace game {

// A weapon grid's behaviour: it has none. Its first switch-on and per-frame steps
// are empty.
class WeaponSelection final : public engine::Behaviour {
protected:
    void OnFirstEnable() override {}
    void OnFrame() override {}
};

}  // namespace game
