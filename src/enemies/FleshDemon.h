#pragma once

#include "enemies/SlowWalker.h"

namespace game {

// The squid: two attacks, the first staggering it for 0.75 s and the second, within
// the stagger, killing it; a parry against it dazes the player. Pooled and tagged
// "FleshDemon"; its markers retire after the sixth squid kill.
class FleshDemon final : public SlowWalker {};

}  // namespace game
