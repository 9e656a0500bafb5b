/*
 * Turns key presses and button taps into attacks and parries, and handles the player's death when
 * health is gone. Both inputs pass CanAct() and meet in Act(), which hands the strike to the base
 * class and adds the answer to a miss. The timed sequences switch `dazed` and `canAttack`, which
 * CanAct() reads, and so set the pace of play.
 */
#include "player/PlayerController.h"

#include "platform/GameSettings.h"
#include "platform/MobileServices.h"
#include "platform/Services.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"
#include "state/GameManager.h"
#include "state/Saturating.h"
#include "state/StoredKeys.h"

namespace game {

// PlayerCombat keeps only a reference to the style, so it has to outlive the controllers, as a
// static does.
const CombatStyle PlayerController::kStyle{
    .shake = CombatStyle::Shake::EveryHit,
    .killStopsTheWindUp = true,
    .countsLifetimeTotals = true,
    .exhaustionStaggersAgain = false,
    .kinds = {},
};

void PlayerController::OnCreate() {
    world().SetTimeScale(1.0);
    cameraShake = world().Find("Main Camera");
    atkBtn = world().Find("AttackButton");
    pryBtn = world().Find("BlockButton");
}

void PlayerController::OnFirstEnable() {
    playerCharacter = world().FindWithTag("Player");
    dazed = false;
    GameManager& state = *GameManager::Instance;
    state.playerAlive = true;
    state.score = 0;
    // Without a character each strike is a miss, as the ray has no origin.
    if (playerCharacter != nullptr) {
        anim = playerCharacter->Get<engine::Animator>();
        handAnim = playerCharacter->ChildCount() > 0 ? playerCharacter->Child(0).Get<engine::Animator>() : nullptr;
        weaponAnim = playerCharacter->ChildCount() > 1 ? playerCharacter->Child(1).Get<engine::Animator>() : nullptr;
    }
    state.startGold = state.gold;
    health = 2;
    fullHealth = health;
    gameEnded = false;
    state.epic_run = true;
    continues = 1;
}

// The two flags overlap: after a miss `canAttack` returns in 0.2 s of game time, but `dazed` bars
// actions for 2 s of real time.
bool PlayerController::CanAct() const {
    return !dazed && !GameManager::Instance->gamePaused && health >= 1 && canAttack;
}

void PlayerController::OnFrame() {
    const engine::Input& input = world().input();
    if (input.KeyDown(engine::Key::X) && CanAct()) Attack();
    if (input.KeyDown(engine::Key::Z) && CanAct()) Block();
    if (health <= 0) {
        // Both calls are made again each frame while health stays at 0 or below, so they must bear
        // repeating.
        GameManager::Instance->PlayerDead();
        Death();
    }
}

void PlayerController::AttackButton() {
    if (!CanAct()) return;
    Attack();
    StartSequence("ButtonDrop", GameManager::Instance->ButtonDrop(atkBtn, 0.15f));
}

void PlayerController::BlockButton() {
    if (!CanAct()) return;
    Block();
    StartSequence("ButtonDrop", GameManager::Instance->ButtonDrop(pryBtn, 0.15f));
}

void PlayerController::Attack() { Act(PlayerAction::Attack); }

void PlayerController::Block() { Act(PlayerAction::Parry); }

void PlayerController::Act(PlayerAction action) {
    // Started before the strike is decided, so hits and misses both cost the recovery. On a hit
    // Strike() has done all the rest.
    StartSequence("AttackDelay", AttackDelay());
    if (Strike(action, playerCharacter, cameraShake)) return;
    FireOnAll(action == PlayerAction::Attack ? "Missed" : "ParryMiss");
    StartSequence("Exhausted", Exhausted());
    if (missText != nullptr) missText->SetActive(true);
}

void PlayerController::FireOnAll(std::string_view trigger) {
    for (engine::Animator* animator : {anim, handAnim, weaponAnim}) {
        if (animator != nullptr) animator->SetTrigger(trigger);
    }
}

void PlayerController::Death() {
    for (engine::Animator* animator : {anim, handAnim, weaponAnim}) {
        if (animator != nullptr) animator->SetBool("IsDead", true);
    }
    if (!hasFlashed) StartSequence("Flash", Flash());

    GameManager& state = *GameManager::Instance;
    // Repeated calls store a best once: with a score of 12 against 10 the best becomes 12, and 12
    // > 12 fails in the next frame.
    if (state.score > state.highScore) {
        auto& store = platform::Services::Store();
        state.newBestScore = true;
        state.highScore = state.score;
        store.Write(StoredKeys::kHighScore, state.highScore);
        if (state.epic_run) {
            state.epic_highScore = state.score;
            platform::Services::Mobile().ReportScore(platform::Services::Settings().leaderboard, state.epic_highScore);
            store.Write(StoredKeys::kEpicHighScore, state.epic_highScore);
        }
    }
}

engine::Sequence PlayerController::AttackDelay() {
    // Stopping this sequence midway would leave `canAttack` false, and CanAct() would refuse every
    // action until it is set again.
    canAttack = false;
    co_await engine::WaitSeconds(0.2);
    canAttack = true;
}

engine::Sequence PlayerController::Dazed() {
    dazed = true;
    co_await engine::WaitSeconds(1.0);
    dazed = false;
}

engine::Sequence PlayerController::Exhausted() {
    dazed = true;
    // Real time, so the wait runs on even when game time is slowed or stopped; Dazed() waits in
    // game time and stretches with it.
    co_await engine::WaitRealSeconds(2.0);
    dazed = false;
    FireOnAll("Idle");
}

engine::Sequence PlayerController::Flash() {
    engine::Sprite* sprite = playerCharacter != nullptr ? playerCharacter->Get<engine::Sprite>() : nullptr;
    if (sprite != nullptr) sprite->SetVisible(false);
    co_await engine::WaitRealSeconds(0.05);
    if (sprite != nullptr) sprite->SetVisible(true);
    // Set with or without a sprite, since this flag is what ends Death()'s calls for the flash.
    hasFlashed = true;
}

}  // namespace game
