#pragma once

#include "platform/engine/Behaviour.h"

namespace game {

// The player's side of a run, whichever controller plays it: what the enemies and
// the run's flow read and write on the object named "PlayerController". The enemies
// lower `health` when their hits land; the death panel reads and spends the free
// continue and marks the end of the run.
class PlayerSide : public engine::Behaviour {
public:
    int health = 0;
    int fullHealth = 0;  // health at the start of a run: the hearts the run shows
    int continues = 0;   // free continues left in this run
    bool gameEnded = false;

protected:
    PlayerSide() = default;
};

}  // namespace game
