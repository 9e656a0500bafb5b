#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Sequence.h"

namespace game {

// On the miss label: the player controller only ever switches the label on, so it
// hides itself again a moment later. Real time, so it also goes while play is stopped.
class MissLabel final : public engine::Behaviour {
public:
    double showSeconds = 0.6;

    engine::Sequence Hide();

protected:
    void OnEnable() override;
};

}  // namespace game
