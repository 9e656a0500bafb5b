/*
 * Carries an enemy through one appearance, from switch-on to switch-off; the object is then kept
 * for the next one. OnCreate finds the references, OnEnable clears what the last appearance left
 * behind, and OnFrame walks and decides when to attack or leave. The waits run as sequences beside
 * OnFrame, so the two work together through shared fields: `moveSpeed` at 0 holds the enemy still,
 * `hasAttacked` keeps the attack from starting twice, and `blocked` calls off a hit already being
 * wound up.
 */
#include "enemies/Enemy.h"

#include <set>
#include <string>

#include "combat/EnemyKinds.h"
#include "combat/PlayerSide.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/engine/Animator.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"
#include "presentation/AudioManager.h"
#include "spawning/ObjectPooler.h"
#include "state/GameManager.h"
#include "state/Saturating.h"
#include "state/StoredKeys.h"

namespace game {

namespace {
constexpr int kGoldPerDrop = 2;
constexpr char kCoinPool[] = "Coin";

// Each missing optional piece is reported once per session, however many copies of
// a template lack it.
void LogOnce(const std::string& line) {
    // The whole text is the key, so templates with different names each get their own line.
    static std::set<std::string> told;
    if (told.insert(line).second) platform::Log::Line(line);
}

// World x without composing a matrix for the usual case, an object at the top level.
float WorldX(const engine::GameObject& object) {
    return object.parent() == nullptr ? object.localPosition.x : object.Position().x;
}
}  // namespace

// The 5 is only a starting value, replaced in OnEnable by the current base speed. The kind is held
// by reference and must outlive the enemy, as a static constant does.
Enemy::Enemy(const EnemyKind& kind) : moveSpeed(5.0f + kind.speedOffset), kind_(kind) {}

void Enemy::SetMarkerColour(engine::GameObject* icon, engine::Color colour) {
    if (icon == nullptr) return;
    if (auto* sprite = icon->Get<engine::Sprite>()) sprite->tint = colour;
}

engine::GameObject& Enemy::MarkerGroup() const { return gameObject().Child(0); }

// Reads the base speed at the moment of the call; an enemy already walking keeps its old speed
// until something assigns `moveSpeed` again.
float Enemy::WalkingSpeed() const { return GameManager::Instance->baseMovementSpeed + kind_.speedOffset; }

void Enemy::OnCreate() {
    engine::GameObject& self = gameObject();
    col = self.Get<engine::BoxCollider>();
    player = world().FindWithTag("Player");
    playerController = world().Find("PlayerController");
    spriteRenderer = self.Get<engine::Sprite>();
    anim = self.Get<engine::Animator>();
    // Null for a tag outside the current table; the marker rules are then skipped here and in
    // OnEnable.
    row_ = EnemyKinds::ForTag(self.tag);
    if (row_ != nullptr && row_->markers.shownAtCreation && GameManager::Instance->tutorialMarkersenabled == 1) {
        MarkerGroup().SetActive(true);
    }
}

void Enemy::OnFirstEnable() { objPool = ObjectPooler::Instance; }

void Enemy::OnEnable() {
    moveSpeed = WalkingSpeed();
    // Cleared at every switch-on, so ShowInFullColour has an effect only when called after the
    // enemy is enabled.
    fullColour_ = false;
    Tint(kSilhouette);
    if (kind_.spriteShownAtEnable) spriteRenderer->SetVisible(true);
    SetMarkerColour(tutorialMarker1, kDimMarker);
    SetMarkerColour(tutorialMarker2, kDimMarker);
    col->SetEnabled(true);
    inRange = false;
    hasAttacked = false;
    blocked = false;
    dead = false;
    if (row_ == nullptr) return;
    const GameManager& state = *GameManager::Instance;
    const bool markersOn = state.tutorialMarkersenabled == 1;
    const bool learnt = row_->MarkersRetired(state);
    if (row_->markers.shownAtEnable && markersOn && !learnt) MarkerGroup().SetActive(true);
    // Runs after the showing rule, so a kind killed often enough stays without markers. When
    // neither rule applies, the group keeps the state it already had.
    if (learnt || (row_->markers.hiddenAtEnableWhenOff && !markersOn)) MarkerGroup().SetActive(false);
}

void Enemy::OnFrame() {
    engine::GameObject& self = gameObject();
    self.Translate({-moveSpeed * world().DeltaTime(), 0.0f});
    const float x = WorldX(self);
    if (x - WorldX(*player) < kind_.reach && !hasAttacked) Reached();
    if (x <= kLeftEdge) self.SetActive(false);
    // Brightness is 0 at x = 3, 0.5 at 1.5 and 1 at 0. Dividing by kFadeStart alone works because
    // kFadeEnd is 0.
    if (!fullColour_ && x >= kFadeEnd && x <= kFadeStart) {
        const float brightness = (kFadeStart - x) / kFadeStart;
        Tint({brightness, brightness, brightness, 1.0f});
    }
    if (x <= kMarkerLights && !inRange) {
        SetMarkerColour(tutorialMarker1, kLitMarker);
        inRange = true;
    }
    // The check by name keeps the countdown from being started again each frame, including when
    // the fatal hit has already started it.
    if (!GameManager::Instance->playerAlive && !IsSequenceRunning("DeleteEnemy")) {
        StartSequence("DeleteEnemy", DeleteEnemy());
    }
}

void Enemy::Reached() {
    // Leaves `hasAttacked` false, so OnFrame calls again on later frames and the attack can still
    // come once the stagger is over.
    if (blocked) return;
    moveSpeed = 0.0f;
    hasAttacked = true;
    StartSequence("AttackPlayer", WindUpAndStrike());
}

bool Enemy::HasAnimator() {
    if (anim != nullptr) return true;
    LogOnce("enemy template \"" + gameObject().name + "\" has no animation controller: it plays without poses");
    return false;
}

void Enemy::SetPoseTrigger(std::string_view trigger) {
    if (HasAnimator()) anim->SetTrigger(trigger);
}

void Enemy::SetPoseBool(std::string_view name, bool value) {
    if (HasAnimator()) anim->SetBool(name, value);
}

void Enemy::Tint(engine::Color tint) { spriteRenderer->tint = tint; }

void Enemy::ShowInFullColour() {
    fullColour_ = true;
    Tint(engine::Color::White());
}

engine::Sequence Enemy::WindUpAndStrike() {
    SetPoseTrigger("Attack");
    co_await engine::WaitSeconds(kind_.windUpSeconds);
    // The stagger may have begun during the wait, so the flag is read again here; the hit is
    // dropped and the speed left alone.
    if (blocked) co_return;
    // After a fatal hit, or one that changed nothing, the enemy stays where it stopped.
    if (StrikePlayer() == Strike::Wounded) {
        SetPoseTrigger("Walk");
        moveSpeed = WalkingSpeed();
    }
}

Enemy::Strike Enemy::StrikePlayer() {
    PlayerSide& controller = *playerController->Get<PlayerSide>();
    Strike strike = Strike::None;
    // Health 1 is tested before 2 on purpose: the other way round, a hit at 2 would lower it to 1
    // and then straight on to 0.
    if (controller.health == 1) {
        controller.health = 0;
        AudioManager::instance->Play("Death");
        StartSequence("DeleteEnemy", DeleteEnemy());
        world().SetTimeScale(0.0);
        AudioManager::instance->Play("MenuMusic");
        strike = Strike::Fatal;
    }
    if (controller.health == 2) {
        controller.health = 1;
        strike = Strike::Wounded;
    }
    return strike;
}

// A plain function, not a coroutine: the flag, the stop and the gold roll happen during the call
// itself, and only the blink is left to the returned sequence.
engine::Sequence Enemy::Dead() {
    if (kind_.colliderOffWhenDead) col->SetEnabled(false);
    dead = true;
    moveSpeed = 0.0f;
    RollForGold();
    return BlinkAndLeave();
}

engine::Sequence Enemy::BlinkAndLeave() {
    // For the skeleton this is 0.05 s hidden and 0.05 s shown, so it is gone about 0.1 s after the
    // blink starts.
    co_await HideFor(kind_.dyingBlink.hiddenClock, kind_.dyingBlink.hiddenSeconds);
    co_await engine::WaitOn(kind_.dyingBlink.shownClock, kind_.dyingBlink.shownSeconds);
    gameObject().SetActive(false);
}

engine::Sequence Enemy::HideFor(engine::WaitClock clock, double seconds) {
    spriteRenderer->SetVisible(false);
    co_await engine::WaitOn(clock, seconds);
    spriteRenderer->SetVisible(true);
}

engine::Sequence Enemy::DeleteEnemy() {
    // Real seconds are needed because the fatal hit sets the time scale to 0, and a wait on game
    // time would not end while it stays there.
    co_await engine::WaitRealSeconds(2.0);
    gameObject().SetActive(false);
}

void Enemy::RollForGold() {
    GameManager& state = *GameManager::Instance;
    const int roll = platform::Services::GameRandom().Range(0, 100);
    // With a `goldChance` of 30, a roll of 29 pays and a roll of 30 does not.
    if (roll >= state.goldChance) return;
    AudioManager::instance->Play("Coin");
    if (objPool != nullptr) {
        objPool->SpawnFromPool(kCoinPool, gameObject().Position(), 0.0f);
    } else {
        LogOnce("no object pooler in this scene: gold drops are counted without a rising coin");
    }
    // The total changes before it is written, so the store receives the new sum: 10 gold becomes
    // 12.
    state.gold = SaturatingAdd(state.gold, kGoldPerDrop);
    platform::Services::Store().Write(StoredKeys::kGold, state.gold);
}

}  // namespace game
