#pragma once

#include "enemies/SlowWalker.h"

namespace game {

// The shark: two parries, the first staggering it for 0.75 s and the second, within
// the stagger, killing it; an attack against it dazes the player. Pooled and tagged
// "Shark"; its markers retire after the sixth shark kill.
class Shark final : public SlowWalker {};

}  // namespace game
