#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sequence.h"

namespace game {

// The slide of a rack of items or pages: from where the rack stands to `*target`
// over `overTime` seconds of real time, one step a frame, the target read afresh at
// each step (a second tap during a slide retargets the first one as well). It ends
// with the rack exactly on the target. Real time, so it runs while the game is
// stopped. The caller starts it under its own behaviour, which must outlive it.
engine::Sequence SlideRack(engine::GameObject* rack, const engine::Vec2* target, float overTime);

}  // namespace game
