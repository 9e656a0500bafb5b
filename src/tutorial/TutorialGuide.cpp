#include "tutorial/TutorialGuide.h"

#include <cmath>

#include "combat/CombatContact.h"
#include "enemies/Enemy.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "player/PlayerController.h"
#include "spawning/ObjectPooler.h"
#include "state/GameManager.h"

namespace game {

namespace {
// How long the praise stays before the next lesson, in real seconds.
constexpr double kPraiseSeconds = 1.2;
// From the scene's first frame to the first enemy, in real seconds.
constexpr double kFirstLessonDelay = 0.5;
// The pulse of the button to press: how much it grows and how often, per real second.
constexpr float kPulseGrowth = 0.08f;
constexpr double kPulsesPerSecond = 1.6;
// Half the distance between the two icons of a two-move kind, in reference pixels.
constexpr float kIconsApart = 75.0f;
constexpr double kPi = 3.14159265358979323846;

// An icon sits with its backing in a slot of its own, which moves and hides as one.
engine::GameObject& IconSlot(engine::Image& icon) {
    engine::GameObject& self = icon.gameObject();
    return self.parent() != nullptr ? *self.parent() : self;
}

Staggerable* StaggerOf(engine::GameObject* enemy) { return enemy != nullptr ? enemy->Get<Staggerable>() : nullptr; }
}  // namespace

TutorialGuide::Moves TutorialGuide::MovesFor(std::string_view tag) {
    Moves moves;
    const EnemyKindRow* kind = EnemyKinds::ForTag(tag);
    if (kind == nullptr) return moves;
    const OutcomeRow& row = kind->outcomes;
    moves.first = row.Answer(false).value_or(Move::Attack);
    if (row.Of(moves.first, false) == Outcome::Stagger) moves.second = row.Answer(true);
    return moves;
}

PlayerController& TutorialGuide::Controller() const { return *playerController->Get<PlayerController>(); }

bool TutorialGuide::EnemyInReach() const {
    const engine::GameObject* character = Controller().playerCharacter;
    return character != nullptr &&
           world().RayCast(character->Position(), {1.0f, 0.0f}, PlayerController::kReach).has_value();
}

std::string TutorialGuide::StepName() const {
    return phase_ == Phase::Choosing || lesson_ >= lessons.size() ? "choice" : lessons[lesson_].name;
}

std::optional<TutorialGuide::Move> TutorialGuide::Expected() const {
    if (phase_ == Phase::Choosing || phase_ == Phase::Praising) return std::nullopt;
    return onSecondMove_ ? moves_.second : std::optional<Move>(moves_.first);
}

void TutorialGuide::OnFirstEnable() {
    GameManager::Instance->baseMovementSpeed = approachSpeed;
    // A tutorial has no pause; one left over from a run would refuse every move.
    GameManager::Instance->gamePaused = false;
    // The card tells of the first enemy from the first frame, while it is on its way.
    ShowLesson();
    StartSequence("Watch", Watch());
}

void TutorialGuide::StartLesson() {
    if (!ShowLesson()) return;
    const EnemyKindRow* kind = EnemyKinds::ForTag(lessons[lesson_].tag);
    enemy_ = kind != nullptr ? ObjectPooler::Instance->SpawnFromPool(kind->poolTag, spawnPoint, 0.0f) : nullptr;
    // The kind being learnt is shown as it is from the start, not as the run's
    // silhouette that takes colour only near the pirate.
    if (Enemy* enemy = enemy_ != nullptr ? enemy_->Get<Enemy>() : nullptr) enemy->ShowInFullColour();
    ShowPrompt();
}

bool TutorialGuide::ShowLesson() {
    if (lesson_ >= lessons.size()) {
        phase_ = Phase::Choosing;
        enemy_ = nullptr;
        if (lessonCard != nullptr) lessonCard->SetActive(false);
        if (endChoice != nullptr) endChoice->SetActive(true);
        if (promptText != nullptr) promptText->text = "You're ready to sail!";
        return false;
    }
    const Lesson& lesson = lessons[lesson_];
    moves_ = MovesFor(lesson.tag);
    onSecondMove_ = false;
    tooSoon_ = false;
    recovered_ = false;
    wasDazed_ = Controller().IsDazed();
    wasBlocked_ = false;
    scoreAtStart_ = GameManager::Instance->score;
    phase_ = Phase::Approaching;

    if (lessonText != nullptr) lessonText->text = lesson.line;
    auto iconFor = [this](Move move) { return move == Move::Attack ? attackIcon : parryIcon; };
    // One icon in the middle, or the two side by side, as the enemy's markers hang.
    const float apart = moves_.second ? kIconsApart : 0.0f;
    if (firstIcon != nullptr) {
        firstIcon->recipe = iconFor(moves_.first);
        IconSlot(*firstIcon).localPosition.x = -apart;
    }
    if (secondIcon != nullptr) {
        IconSlot(*secondIcon).SetActive(moves_.second.has_value());
        IconSlot(*secondIcon).localPosition.x = apart;
        if (moves_.second) secondIcon->recipe = iconFor(*moves_.second);
    }
    const EnemyKindRow* kind = EnemyKinds::ForTag(lesson.tag);
    if (markerNote != nullptr && kind != nullptr) {
        // Markers switched off in the options, or a kind beaten often enough, show none.
        const GameManager& state = *GameManager::Instance;
        markerNote->SetActive(state.tutorialMarkersenabled == 1 && !kind->MarkersRetired(state));
    }
    ShowPrompt();
    return true;
}

engine::Sequence TutorialGuide::Watch() {
    // A moment to take in the field; the pools are built by then.
    co_await engine::WaitRealSeconds(kFirstLessonDelay);
    StartLesson();
    for (;;) {
        WatchLesson();
        Pulse();
        co_await engine::NextFrame();
    }
}

void TutorialGuide::WatchLesson() {
    if (phase_ == Phase::Praising || phase_ == Phase::Choosing || enemy_ == nullptr) return;

    // The enemy waits where the player can reach it and it cannot reach the player.
    bool held = false;
    if (enemy_->activeInHierarchy()) {
        const engine::Vec2 at = enemy_->Position();
        if (at.x <= holdX) {
            enemy_->SetPosition({holdX, at.y});
            held = true;
        }
    }

    if (GameManager::Instance->score > scoreAtStart_) {
        phase_ = Phase::Praising;
        ShowPrompt();
        StartSequence("NextLesson", NextLesson());
        return;
    }

    const bool dazed = Controller().IsDazed();
    Staggerable* stagger = StaggerOf(enemy_);
    const bool blocked = stagger != nullptr && stagger->StaggerFlag();
    if (blocked && !wasBlocked_) {
        onSecondMove_ = true;
        recovered_ = false;
    } else if (!blocked && wasBlocked_) {
        // The stagger ran out before the second move.
        onSecondMove_ = false;
        recovered_ = true;
    }
    if (dazed && !wasDazed_) {
        phase_ = Phase::Explaining;
        tooSoon_ = !EnemyInReach();
    }
    // In front of the pirate as soon as a move would meet it, before it is held; a
    // kind of two moves only once held, where the second one meets it too.
    const bool inFront = held || (!moves_.second && EnemyInReach());
    if (!dazed && phase_ == Phase::Explaining) phase_ = inFront ? Phase::Answering : Phase::Approaching;
    if (phase_ == Phase::Approaching && inFront) phase_ = Phase::Answering;
    wasDazed_ = dazed;
    wasBlocked_ = blocked;
    ShowPrompt();
}

engine::Sequence TutorialGuide::NextLesson() {
    co_await engine::WaitRealSeconds(kPraiseSeconds);
    ++lesson_;
    StartLesson();
}

std::string TutorialGuide::MoveWord(Move move) const { return move == Move::Attack ? "ATTACK" : "PARRY"; }

std::string TutorialGuide::Instruction(Move move) const {
    // The key named is the player's own: X and Z as they come.
    const engine::KeyNames keys = world().input().keyNames();
    return "tap " + MoveWord(move) + " (or press " + (move == Move::Attack ? keys.AttackKey() : keys.ParryKey()) + ")";
}

void TutorialGuide::ShowPrompt() {
    if (promptText == nullptr || lesson_ >= lessons.size()) return;
    const std::string name = lessons[lesson_].name;
    const std::optional<Move> expected = Expected();
    std::string prompt;
    switch (phase_) {
        case Phase::Approaching: prompt = "Here comes the " + name + ".\nWait until it stands in front of you."; break;
        case Phase::Answering:
            if (onSecondMove_) {
                // Asked for only once the first move's recovery is over and a tap would count.
                prompt = Controller().CanAct() ? "It reels! Now " + Instruction(*expected) + "!" : "It reels!";
            } else if (recovered_ && moves_.second) {
                prompt = "Too slow: it recovered. Now tap " + MoveWord(moves_.first) + ",\nthen " +
                         MoveWord(*moves_.second) + " at once.";
            } else {
                prompt = "Now " + Instruction(*expected) + "!";
            }
            break;
        case Phase::Explaining:
            if (tooSoon_) {
                prompt = "Too soon! Missing tires you out.\nWait until it stands in front of you.";
            } else {
                const Move wrong = *expected == Move::Attack ? Move::Parry : Move::Attack;
                prompt = std::string(wrong == Move::Attack ? "An " : "A ") + MoveWord(wrong) +
                         " can't beat it: you're dazed.\nWait for it to pass, then " + MoveWord(*expected) + ".";
            }
            break;
        case Phase::Praising: prompt = "Well done!"; break;
        case Phase::Choosing: break;
    }
    promptText->text = prompt;
}

void TutorialGuide::Pulse() {
    const std::optional<Move> expected = phase_ == Phase::Answering ? Expected() : std::nullopt;
    const double beat = std::sin(world().time().unscaledTime * kPulsesPerSecond * 2.0 * kPi);
    const float grown = 1.0f + kPulseGrowth * static_cast<float>(0.5 + 0.5 * beat);
    for (auto [button, move] : {std::pair{attackButton, Move::Attack}, std::pair{parryButton, Move::Parry}}) {
        if (button == nullptr) continue;
        const float scale = expected == move ? grown : 1.0f;
        button->localScale = {scale, scale};
    }
}

}  // namespace game
