#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/EnemyKinds.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sequence.h"

namespace engine {
class GameObject;
class Image;
class Text;
struct ShapeRecipe;
}  // namespace engine

namespace game {

class PlayerController;

// Guided practice in a tutorial scene: one enemy at a time walks in slowly and waits
// in front of the character while a prompt and the pulsing button say what to do.
// The fight itself is the run's: the enemies come from the scene's pools and the
// player's controller resolves every action by the kinds' outcome table, so what is
// learnt here is exactly what a run does. A wrong move is explained while its daze
// runs out; the enemy waits, and the step goes on until the right move lands. When
// every lesson is done the end choice shows. Every reference is wired by the scene.
class TutorialGuide final : public engine::Behaviour {
public:
    using Move = PlayerAction;

    // One enemy kind to learn: its object tag (which names its row in the table of
    // kinds, with its pool and outcomes), how the prompt calls it and the one line
    // that explains it.
    struct Lesson {
        std::string_view tag;
        const char* name;
        const char* line;
    };

    // The moves that kill a kind, read from its outcome row: the first, and for the
    // kinds that must be staggered first, the second.
    struct Moves {
        Move first = Move::Attack;
        std::optional<Move> second;
    };
    static Moves MovesFor(std::string_view tag);

    enum class Phase {
        Approaching,  // the enemy walks in
        Answering,    // it waits in front of the character for the move the prompt names
        Explaining,   // a wrong move or a swing at nothing: the daze runs out
        Praising,     // killed; the next lesson follows shortly
        Choosing,     // every lesson done: the end choice
    };

    std::vector<Lesson> lessons;
    // Where an enemy is made to wait: within the reach of the player's actions but
    // short of its own.
    float holdX = 0.0f;
    engine::Vec2 spawnPoint{};
    // The base speed while the tutorial runs, slower than any run starts at.
    float approachSpeed = 2.0f;

    engine::GameObject* playerController = nullptr;
    engine::Text* lessonText = nullptr;  // the kind's one line
    engine::Text* promptText = nullptr;  // what to do now
    engine::Image* firstIcon = nullptr;  // the marker icons of the kind's moves
    engine::Image* secondIcon = nullptr;
    const engine::ShapeRecipe* attackIcon = nullptr;
    const engine::ShapeRecipe* parryIcon = nullptr;
    engine::GameObject* attackButton = nullptr;
    engine::GameObject* parryButton = nullptr;
    // "The same icons hang over the enemy": shown while they do.
    engine::GameObject* markerNote = nullptr;
    engine::GameObject* lessonCard = nullptr;
    engine::GameObject* endChoice = nullptr;

    Phase phase() const { return phase_; }
    // The kind being learnt ("skeleton"), or "choice" once every lesson is done.
    std::string StepName() const;
    // The move the current step waits for, if it waits for one.
    std::optional<Move> Expected() const;

    // Timed sequences under the guide.
    engine::Sequence Watch();       // every frame, after everyone has moved
    engine::Sequence NextLesson();  // a short pause for the praise, then on

protected:
    // First frame: the slow pace, then the first lesson.
    void OnFirstEnable() override;

private:
    // The card for the current lesson (false once every lesson is done), then its
    // enemy released.
    bool ShowLesson();
    void StartLesson();
    void WatchLesson();
    void ShowPrompt();
    void Pulse();
    std::string MoveWord(Move move) const;
    std::string Instruction(Move move) const;
    PlayerController& Controller() const;
    // Whether the player's actions would meet anything now.
    bool EnemyInReach() const;

    Phase phase_ = Phase::Approaching;
    std::size_t lesson_ = 0;
    engine::GameObject* enemy_ = nullptr;
    Moves moves_;
    bool onSecondMove_ = false;
    bool tooSoon_ = false;    // the daze being explained came from a swing at nothing
    bool recovered_ = false;  // a stagger ran out before the second move
    bool wasDazed_ = false;
    bool wasBlocked_ = false;
    int scoreAtStart_ = 0;
};

}  // namespace game
