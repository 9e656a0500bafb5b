#include "enemies/StaggeringEnemy.h"

#include "platform/engine/Animator.h"
#include "platform/engine/Sprite.h"

namespace game {

engine::Sequence StaggeringEnemy::Blocked() {
    if (blocked) {
        StartSequence("IconColorChange", IconColorChange());
        SetPoseBool(stagger_.poseBool, true);
        moveSpeed = 0.0f;
        StartSequence(stagger_.blinkName, StaggerBlink());
        co_await engine::WaitSeconds(stagger_.seconds);
        blocked = false;
        if (stagger_.poseBoolLoweredAtEnd) SetPoseBool(stagger_.poseBool, false);
    }
    if (!dead) {
        moveSpeed = WalkingSpeed();
        SetMarkerColour(tutorialMarker2, kDimMarker);
    }
}

engine::Sequence StaggeringEnemy::IconColorChange() {
    co_await engine::WaitSeconds(kSecondMarkerLights);
    SetMarkerColour(tutorialMarker2, kLitMarker);
}

engine::Sequence StaggeringEnemy::StaggerBlink() {
    spriteRenderer->SetVisible(false);
    co_await engine::WaitOn(stagger_.blinkClock, stagger_.blinkSeconds);
    spriteRenderer->SetVisible(true);
}

}  // namespace game
