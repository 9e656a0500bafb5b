#include "player/PlayCharacterBackupScript.h"

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"
#include "presentation/AudioManager.h"
#include "state/GameManager.h"
#include "state/StoredKeys.h"

namespace game {

namespace {
// What a miss adds to the fatigue meter, and where the meter exhausts the player.
constexpr float kMissFatigue = 50.0f;
constexpr float kExhaustedAt = 100.0f;

constexpr KindHandling kKnownKinds[] = {
    {.tag = "Enemy"},
    {.tag = "Projectile1"},
    {.tag = "Projectile2"},
    {.tag = "ShieldEnemy"},
    {.tag = "FleshDemon", .staggerSetsFlagOnly = true},
};

GameManager& State() { return *GameManager::Instance; }
}  // namespace

const CombatStyle PlayCharacterBackupScript::kStyle{
    .shake = CombatStyle::Shake::KillsOnly,
    .killStopsTheWindUp = false,
    .countsLifetimeTotals = false,
    .exhaustionStaggersAgain = true,
    .kinds = kKnownKinds,
};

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
    if (input.KeyDown(engine::Key::LeftAlt) && CanAct()) Attack();
    if (input.KeyDown(engine::Key::LeftControl) && CanAct()) Block();
    if (health <= 0) Death();
    // One exhaustion at a time: while game time stands still the meter never drains,
    // and a new one every frame would pile up without end.
    if (state.fatigue >= kExhaustedAt && !IsSequenceRunning("Exhausted")) StartSequence("Exhausted", Exhausted());
}

bool PlayCharacterBackupScript::CanAct() const { return !dazed && !State().gamePaused && health >= 1; }

void PlayCharacterBackupScript::AttackButton() {
    if (!CanAct()) return;
    Attack();
    StartSequence("ButtonDrop", State().ButtonDrop(atkBtn, 0.15f));
}

void PlayCharacterBackupScript::BlockButton() {
    if (!CanAct()) return;
    Block();
    StartSequence("ButtonDrop", State().ButtonDrop(pryBtn, 0.15f));
}

void PlayCharacterBackupScript::Attack() { Act(PlayerAction::Attack); }

void PlayCharacterBackupScript::Block() { Act(PlayerAction::Parry); }

void PlayCharacterBackupScript::Act(PlayerAction action) {
    // The ray starts at this controller's object, which stands where the character does.
    if (Strike(action, &gameObject(), cameraShake)) return;
    AudioManager::instance->Play("Miss");
    State().fatigue += kMissFatigue;
}

void PlayCharacterBackupScript::FireOnAll(std::string_view trigger) {
    if (anim != nullptr) anim->SetTrigger(trigger);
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
