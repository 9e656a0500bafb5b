#pragma once

#include <string_view>

#include "platform/engine/Sequence.h"
#include "player/PlayerCombat.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

// The older player controller, kept beside `PlayerController` and chosen in the
// options or with `--controller backup`. The same two actions on the same buttons,
// on Left Alt and Left Control, with no recovery delay, no miss label and no death
// pose: a miss adds 50 to the game manager's `fatigue`, which drains by
// `fatigueRegen` per second of game time, and at 100 or more the player is
// exhausted. One point of health and no free continue. Lives on the object named
// "PlayerController", which stands where the character stands (the ray starts at
// this object) and whose first child is the daze indicator.
class PlayCharacterBackupScript final : public PlayerCombat {
public:
    // Where this controller parts from the main one in a fight: the camera shakes
    // only at a kill; a skeleton's hit already winding up lands; no lifetime totals; a
    // second attack on a staggered ghoul staggers it again; a stagger of the squid only
    // sets its flag; and it knows no shark, which takes the hit sound and nothing else.
    static const CombatStyle kStyle;

    PlayCharacterBackupScript() : PlayerCombat(kStyle) {}

    engine::GameObject* playerCharacter = nullptr;

private:
    bool dazed = false;
    int highScore = 0;  // this controller's own best; never read from the store

public:
    int fatigueRegen = 50;
    engine::GameObject* cameraShake = nullptr;
    engine::Animator* anim = nullptr;
    engine::GameObject* atkBtn = nullptr;
    engine::GameObject* pryBtn = nullptr;

    // The on-screen buttons: the action and the button's press movement, or nothing at
    // all while the action is refused.
    void AttackButton();
    void BlockButton();

    void Attack();
    void Block();

    // Every frame while health is 0 or less: a new best stored, the player marked
    // dead, and the run's score written under "score".
    void Death();

    // Timed sequences under this controller.
    engine::Sequence Dazed() override;      // 1 s of game time without actions, the indicator shown
    engine::Sequence Exhausted() override;  // 1 s of game time without actions

    // Whether an action would be taken now, by key or button: not while dazed or
    // exhausted, paused, or dead (there is no recovery delay here).
    bool CanAct() const;
    bool IsDazed() const { return dazed; }

protected:
    // Creation: time runs again; the camera and the two buttons are found by name.
    void OnCreate() override;
    // Run start: the character and its animation controller, the run's score and
    // one point of health.
    void OnFirstEnable() override;
    // Every frame: fatigue drains; Left Alt attacks and Left Control parries when an
    // action is allowed; death while health is 0; exhaustion when fatigue is 100 or
    // more and none is running.
    void OnFrame() override;

    // The character's animation controller only.
    void FireOnAll(std::string_view trigger) override;

private:
    void Act(PlayerAction action);
    engine::GameObject* DazeIndicator() const;

    int scoreWritten_ = -1;  // the score last written under "score"
};

}  // namespace game
