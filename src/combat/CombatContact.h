#pragma once

#include "platform/engine/Sequence.h"

namespace engine {
class GameObject;
}

namespace game {

// The members through which the player's actions reach a hit enemy. The player tells
// the kinds apart by object tag alone and then reaches the matching member on the
// hit object; each kind carries only the members it has. The skeleton's immediate
// `Death()` is called on `Enemy1` itself.

// A kind that the player kills by starting its dying blink, `Dead`, under the player
// controller's own object: the blink runs to its end even if the enemy is switched
// off meanwhile, and stopping the enemy's own sequences does not end it.
class Slayable {
public:
    virtual engine::Sequence Dead() = 0;
    // Whether this appearance has already been killed and is dying. A kind whose body
    // stays in the ray's way while it dies takes the action, but it is not killed, and
    // so not counted, a second time.
    virtual bool Dying() const { return false; }

protected:
    Slayable() = default;
    ~Slayable() = default;
};

// A kind that the player staggers. The player reads the kind's public `blocked` at
// the moment of an action to choose between its two outcomes, and sets it right
// before it starts `Blocked`, again under its own object.
class Staggerable {
public:
    // The kind's own `blocked`.
    virtual bool& StaggerFlag() = 0;
    virtual engine::Sequence Blocked() = 0;

protected:
    Staggerable() = default;
    ~Staggerable() = default;
};

// Ends every timed sequence running under `object`, whichever of its behaviours
// started it. Sequences that other objects started on its behalf go on.
void StopSequencesUnder(engine::GameObject& object);

}  // namespace game
