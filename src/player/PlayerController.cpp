#include "player/PlayerController.h"

#include <string>

#include "combat/CombatContact.h"
#include "enemies/Enemy1.h"
#include "platform/GameSettings.h"
#include "platform/Log.h"
#include "platform/MobileServices.h"
#include "platform/Services.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"
#include "presentation/AudioManager.h"
#include "presentation/CameraShake.h"
#include "state/GameManager.h"
#include "state/Saturating.h"
#include "state/StoredKeys.h"

namespace game {

namespace {
constexpr engine::Vec2 kAhead{1.0f, 0.0f};
}  // namespace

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

bool PlayerController::CanAct() const {
    return !dazed && !GameManager::Instance->gamePaused && health >= 1 && canAttack;
}

void PlayerController::OnFrame() {
    const engine::Input& input = world().input();
    if (input.KeyDown(engine::Key::X) && CanAct()) Attack();
    if (input.KeyDown(engine::Key::Z) && CanAct()) Block();
    if (health <= 0) {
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
    const bool attack = action == PlayerAction::Attack;
    FireOnAll(attack ? "IsAttacking" : "IsParrying");
    StartSequence("AttackDelay", AttackDelay());

    const std::optional<engine::RayHit> hit =
        playerCharacter != nullptr ? world().RayCast(playerCharacter->Position(), kAhead, kReach) : std::nullopt;
    if (hit) {
        AudioManager::instance->Play(attack ? "AttackHit" : "ParryHit");
        if (cameraShake != nullptr) {
            if (auto* shake = cameraShake->Get<CameraShake>()) StartSequence("CamShake", shake->CamShake());
        }
        Resolve(action, *hit->object);
    } else {
        FireOnAll(attack ? "Missed" : "ParryMiss");
        StartSequence("Exhausted", Exhausted());
        if (missText != nullptr) missText->SetActive(true);
    }
}

void PlayerController::Resolve(PlayerAction action, engine::GameObject& target) {
    const EnemyKindRow* kind = EnemyKinds::ForTag(target.tag);
    if (kind == nullptr) return;  // scenery: the sound and the shake only

    Staggerable* staggerable = target.Get<Staggerable>();
    const bool blocked = staggerable != nullptr && staggerable->StaggerFlag();
    switch (kind->outcomes.Of(action, blocked)) {
        case Outcome::Daze:
            StartSequence("Dazed", Dazed());
            break;
        case Outcome::Exhaust:
            FireOnAll("Missed");
            StartSequence("Exhausted", Exhausted());
            break;
        case Outcome::Stagger:
            if (staggerable == nullptr) {
                platform::Log::Line("PlayerController: \"" + target.name + "\" is tagged \"" + target.tag +
                                    "\" but cannot be staggered");
                return;
            }
            staggerable->StaggerFlag() = true;
            StartSequence("Blocked", staggerable->Blocked());
            break;
        case Outcome::Kill:
            Kill(*kind, target);
            break;
    }
}

void PlayerController::Kill(const EnemyKindRow& kind, engine::GameObject& target) {
    if (kind.outcomes.kill == KillBy::Death) {
        auto* skeleton = target.Get<Enemy1>();
        if (skeleton == nullptr) {
            platform::Log::Line("PlayerController: \"" + target.name + "\" is tagged \"" + target.tag +
                                "\" but is no skeleton");
            return;
        }
        // First, so that a hit still winding up never lands.
        StopSequencesUnder(target);
        skeleton->Death();
    } else {
        auto* slayable = target.Get<Slayable>();
        if (slayable == nullptr) {
            platform::Log::Line("PlayerController: \"" + target.name + "\" is tagged \"" + target.tag +
                                "\" but cannot be killed");
            return;
        }
        // A body that is already dying takes the blow, but dies and counts only once.
        if (slayable->Dying()) return;
        StartSequence("Dead", slayable->Dead());
    }

    GameManager& state = *GameManager::Instance;
    state.score = SaturatingAdd(state.score, 1);
    state.*kind.counters.kind = SaturatingAdd(state.*kind.counters.kind, 1);
    if (kind.counters.total != nullptr) {
        state.*kind.counters.total = SaturatingAdd(state.*kind.counters.total, 1);
        platform::Services::Store().Write(kind.counters.totalKey, state.*kind.counters.total);
    }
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
    co_await engine::WaitRealSeconds(2.0);
    dazed = false;
    FireOnAll("Idle");
}

engine::Sequence PlayerController::Flash() {
    engine::Sprite* sprite = playerCharacter != nullptr ? playerCharacter->Get<engine::Sprite>() : nullptr;
    if (sprite != nullptr) sprite->SetVisible(false);
    co_await engine::WaitRealSeconds(0.05);
    if (sprite != nullptr) sprite->SetVisible(true);
    hasFlashed = true;
}

}  // namespace game
