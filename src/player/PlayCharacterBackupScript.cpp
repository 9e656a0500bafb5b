#include "player/PlayCharacterBackupScript.h"

#include <array>
#include <string>

#include "combat/CombatContact.h"
#include "enemies/Enemy1.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"
#include "player/PlayerController.h"
#include "presentation/AudioManager.h"
#include "presentation/CameraShake.h"
#include "state/GameManager.h"
#include "state/Saturating.h"
#include "state/StoredKeys.h"

namespace game {

namespace {
constexpr engine::Vec2 kAhead{1.0f, 0.0f};
// What a miss adds to the fatigue meter, and where the meter exhausts the player.
constexpr float kMissFatigue = 50.0f;
constexpr float kExhaustedAt = 100.0f;

// The kinds this controller knows, and how it staggers them. It resolves them by the
// table of kinds, with two differences of its own: a stagger of the squid only sets
// its flag, and an attack on a ghoul always staggers it again. It knows no shark: a
// shark takes the hit sound and nothing else.
struct KnownKind {
    std::string_view tag;
    bool staggerSetsFlagOnly;
};
constexpr std::array<KnownKind, 5> kKnownKinds{{
    {"Enemy", false},
    {"Projectile1", false},
    {"Projectile2", false},
    {"ShieldEnemy", false},
    {"FleshDemon", true},
}};

const KnownKind* Known(std::string_view tag) {
    for (const KnownKind& kind : kKnownKinds) {
        if (kind.tag == tag) return &kind;
    }
    return nullptr;
}

GameManager& State() { return *GameManager::Instance; }
}  // namespace

void PlayCharacterBackupScript::OnCreate() {
    world().SetTimeScale(1.0);
    cameraShake = world().Find("Main Camera");
    atkBtn = world().Find("AttackButton");
    pryBtn = world().Find("BlockButton");
}

void PlayCharacterBackupScript::OnFirstEnable() {
    playerCharacter = world().FindWithTag("Player");
    dazed = false;
    GameManager& state = State();
    state.playerAlive = true;
    state.score = 0;
    health = 1;
    fullHealth = health;
    anim = playerCharacter != nullptr ? playerCharacter->Get<engine::Animator>() : nullptr;
    // So that the end of the run shows the gold of this run, a new best made with
    // this controller (which records no epic best) is a plain one, and a new run
    // does not begin tired from the last.
    state.startGold = state.gold;
    state.epic_run = false;
    state.fatigue = 0.0f;
}

void PlayCharacterBackupScript::OnFrame() {
    GameManager& state = State();
    if (state.fatigue > 0.0f) state.fatigue -= static_cast<float>(fatigueRegen) * world().DeltaTime();
    const engine::Input& input = world().input();
    if (input.KeyDown(engine::Key::LeftAlt) && !dazed) Attack();
    if (input.KeyDown(engine::Key::LeftControl) && !dazed) Block();
    if (health <= 0) Death();
    if (state.fatigue >= kExhaustedAt) StartSequence("Exhausted", Exhausted());
}

void PlayCharacterBackupScript::AttackButton() {
    if (dazed) return;
    Attack();
    StartSequence("ButtonDrop", State().ButtonDrop(atkBtn, 0.15f));
}

void PlayCharacterBackupScript::BlockButton() {
    if (dazed) return;
    Block();
    StartSequence("ButtonDrop", State().ButtonDrop(pryBtn, 0.15f));
}

void PlayCharacterBackupScript::Attack() { Act(PlayerAction::Attack); }

void PlayCharacterBackupScript::Block() { Act(PlayerAction::Parry); }

void PlayCharacterBackupScript::Act(PlayerAction action) {
    const bool attack = action == PlayerAction::Attack;
    if (anim != nullptr) anim->SetTrigger(attack ? "IsAttacking" : "IsParrying");
    const std::optional<engine::RayHit> hit =
        world().RayCast(gameObject().Position(), kAhead, PlayerController::kReach);
    if (!hit) {
        AudioManager::instance->Play("Miss");
        State().fatigue += kMissFatigue;
        return;
    }
    AudioManager::instance->Play(attack ? "AttackHit" : "ParryHit");
    Resolve(action, *hit->object);
}

void PlayCharacterBackupScript::Resolve(PlayerAction action, engine::GameObject& target) {
    const KnownKind* known = Known(target.tag);
    const EnemyKindRow* kind = EnemyKinds::ForTag(target.tag);
    if (known == nullptr || kind == nullptr) return;

    Staggerable* staggerable = target.Get<Staggerable>();
    const bool blocked = staggerable != nullptr && staggerable->StaggerFlag();
    Outcome outcome = kind->outcomes.Of(action, blocked);
    if (outcome == Outcome::Exhaust) outcome = Outcome::Stagger;
    switch (outcome) {
        case Outcome::Daze:
            StartSequence("Dazed", Dazed());
            break;
        case Outcome::Stagger:
        case Outcome::Exhaust:
            if (staggerable == nullptr) return;
            staggerable->StaggerFlag() = true;
            if (!known->staggerSetsFlagOnly) StartSequence("Blocked", staggerable->Blocked());
            break;
        case Outcome::Kill:
            Kill(*kind, target);
            break;
    }
}

void PlayCharacterBackupScript::Kill(const EnemyKindRow& kind, engine::GameObject& target) {
    if (kind.outcomes.kill == KillBy::Death) {
        // The skeleton's running sequences go on: a hit already winding up still lands.
        // One already blinking out has been killed once: with no recovery delay a
        // second press would score it, and roll for its gold, again.
        auto* skeleton = target.Get<Enemy1>();
        if (skeleton == nullptr || skeleton->IsSequenceRunning("Flash")) return;
        skeleton->Death();
    } else if (auto* slayable = target.Get<Slayable>()) {
        if (slayable->Dying()) return;
        StartSequence("Dead", slayable->Dead());
    } else {
        return;
    }
    Shake();
    GameManager& state = State();
    state.score = SaturatingAdd(state.score, 1);
    state.*kind.counters.kind = SaturatingAdd(state.*kind.counters.kind, 1);
}

void PlayCharacterBackupScript::Shake() {
    if (cameraShake == nullptr) return;
    if (auto* shake = cameraShake->Get<CameraShake>()) StartSequence("CamShake", shake->CamShake());
}

void PlayCharacterBackupScript::Death() {
    GameManager& state = State();
    if (state.score > highScore) {
        highScore = state.score;
        // This controller's own best starts at 0 each run; the stored best is only
        // ever raised.
        if (highScore > state.highScore) {
            state.newBestScore = true;
            state.highScore = highScore;
            platform::Services::Store().Write(StoredKeys::kHighScore, state.highScore);
        }
    }
    state.PlayerDead();
    // Once per death, not every frame of it.
    if (scoreWritten_ != state.score) {
        scoreWritten_ = state.score;
        platform::Services::Store().Write(StoredKeys::kScore, state.score);
    }
}

engine::GameObject* PlayCharacterBackupScript::DazeIndicator() const {
    return gameObject().ChildCount() > 0 ? &gameObject().Child(0) : nullptr;
}

engine::Sequence PlayCharacterBackupScript::Dazed() {
    dazed = true;
    engine::GameObject* indicator = DazeIndicator();
    if (indicator != nullptr) indicator->SetActive(true);
    co_await engine::WaitSeconds(1.0);
    dazed = false;
    if (indicator != nullptr) indicator->SetActive(false);
}

engine::Sequence PlayCharacterBackupScript::Exhausted() {
    dazed = true;
    platform::Log::Line("Exhaused");
    co_await engine::WaitSeconds(1.0);
    dazed = false;
    platform::Log::Line("Not Exhaused");
}

}  // namespace game
