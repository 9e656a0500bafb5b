#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace game {

// For the screens of the phone packages, which live for the whole process: the first
// copy is kept across scene loads and recorded in `instance`; a copy brought by a
// later load of the main menu removes itself (at the end of its frame). Returns
// whether `self` is the one kept.
template <class Screen>
bool KeepFirstCopy(Screen& self, Screen*& instance) {
    if (instance != nullptr && instance != &self) {
        self.world().Destroy(self.gameObject());
        return false;
    }
    instance = &self;
    self.world().KeepAcrossLoads(self.gameObject());
    return true;
}

}  // namespace game
