/*
 * Each enable starts a timed hide.
 */
#include "player/MissLabel.h"

#include "platform/engine/GameObject.h"

namespace game {

void MissLabel::OnEnable() { StartSequence("Hide", Hide()); }

engine::Sequence MissLabel::Hide() {
    co_await engine::WaitRealSeconds(showSeconds);
    // Switching off here lets the next switch-on reach OnEnable again.
    gameObject().SetActive(false);
}

}  // namespace game
