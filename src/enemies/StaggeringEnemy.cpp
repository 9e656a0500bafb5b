/*
 * Plays a stagger as two overlapping timed sequences: one halts and later restores the enemy, the
 * other lights the marker in between.
 */
#include "enemies/StaggeringEnemy.h"

#include "platform/engine/Animator.h"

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
    // Tested after the wait, so a kill during the stagger leaves speed and marker untouched.
    if (!dead) {
        moveSpeed = WalkingSpeed();
        SetMarkerColour(tutorialMarker2, kDimMarker);
    }
}

engine::Sequence StaggeringEnemy::IconColorChange() {
    // Must stay shorter than the stagger (0.2 s against 0.75 s), or the icon would light after
    // `Blocked` dims it.
    co_await engine::WaitSeconds(kSecondMarkerLights);
    SetMarkerColour(tutorialMarker2, kLitMarker);
}

}  // namespace game
