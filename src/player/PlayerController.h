#pragma once

#include <string_view>

#include "combat/EnemyKinds.h"
#include "platform/engine/Sequence.h"
#include "player/PlayerCombat.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

class GameManager;

// The player's two actions, attack and parry, and what they do to the enemy right in
// front of the character. Lives on the object named "PlayerController" of each scene
// where runs are played; works on the character that the spawner places there
// (tagged "Player", the hand as its child 0 and the weapon as its child 1). Keeps the
// player's health, which only the enemies lower, and marks the player dead at 0.
class PlayerController final : public PlayerCombat {
public:
    // The main controller's way of fighting, by the table of kinds.
    static const CombatStyle kStyle;

    PlayerController() : PlayerCombat(kStyle) {}

    engine::GameObject* playerCharacter = nullptr;
    engine::Animator* handAnim = nullptr;
    engine::Animator* weaponAnim = nullptr;

private:
    bool dazed = false;

public:
    // `health`, `continues` and `gameEnded` are the player's side of the run.
    int fatigueRegen = 50;
    engine::GameObject* cameraShake = nullptr;
    engine::Animator* anim = nullptr;

private:
    bool hasFlashed = false;
    bool canAttack = true;

public:
    engine::GameObject* atkBtn = nullptr;
    engine::GameObject* pryBtn = nullptr;
    engine::GameObject* Shade = nullptr;
    // Switched on at every miss; the label hides itself.
    engine::GameObject* missText = nullptr;

    // The on-screen buttons: the action and the button's press movement, or nothing
    // at all (no movement either) while the action is refused.
    void AttackButton();
    void BlockButton();

    // The two actions: the recovery begins, then the ray and the outcome for the hit
    // kind, or the miss.
    void Attack();
    void Block();

    // Every frame while health is 0 or less: the death pose, the flash, and a new
    // high score (and, on an epic run, the epic high score and its leaderboard report).
    void Death();

    // Timed sequences, each run under this controller.
    engine::Sequence AttackDelay();         // 0.2 s of game time without actions
    engine::Sequence Dazed() override;      // 1 s of game time without actions
    engine::Sequence Exhausted() override;  // 2 s of real time without actions, then "Idle"
    engine::Sequence Flash();               // the character hidden for 0.05 s of real time

    // Whether an action would be taken now, by key or button.
    bool CanAct() const;
    bool IsDazed() const { return dazed; }

protected:
    // Creation: time runs again; the camera and the two buttons are found by name.
    void OnCreate() override;
    // Run start: the character and its three animation controllers, the game state's
    // run fields, 2 health and one free continue.
    void OnFirstEnable() override;
    // Every frame: X attacks and Z parries (an attack only when both go down in one
    // frame, as the attack's recovery has already begun); death while health is 0.
    void OnFrame() override;

    // The character's, the hand's and the weapon's animation controllers.
    void FireOnAll(std::string_view trigger) override;

private:
    void Act(PlayerAction action);
};

}  // namespace game
