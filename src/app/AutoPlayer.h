#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Random.h"

namespace console {
class JsonWriter;
}
namespace engine {
class GameObject;
class World;
}  // namespace engine
namespace game {
class PlayCharacterBackupScript;
class PlayerController;
class Slayable;
class Staggerable;
}  // namespace game

namespace app {

// The built-in player: between two frames it watches the field as the last frame
// left it and, like a person at the keys, presses X or Z for the next frame through
// the world's input. It answers each kind from the kind's row of the outcome table
// that the player controller resolves (the action that kills it, or else the one
// that staggers it), as soon as the enemy is within the reach of the player's ray
// and the player can act. With the backup controller it plays that controller's
// keys, Left Alt and Left Control.
//
// `skill` runs from 1 (perfect: no delay, never wrong) to 0 (clumsy: slow to react,
// now and then the wrong key or a swing at nothing). The bot draws on its own random
// stream, so it never changes the game's draws.
class AutoPlayer final {
public:
    static constexpr double kPerfect = 1.0;
    static constexpr double kClumsy = 0.0;

    AutoPlayer(double skill, std::uint64_t seed);

    // Call before every frame of the world.
    void BeforeFrame(engine::World& world);

    // The run has ended: the player has been dead for a few seconds of real time.
    bool RunOver() const { return deadFrames_ >= kFramesToWatchTheEnd; }

    // What the bot saw and did: its skill, frames watched, keys pressed, the
    // spawner's clock, the score and the gold, and per kind the enemies that came onto the field
    // and those killed (the game state's counters).
    void WriteSummary(const engine::World& world, console::JsonWriter& json) const;

private:
    static constexpr int kFramesToWatchTheEnd = 180;

    // Enemies that came onto the field since the last frame, by kind.
    void CountArrivals(const engine::World& world);
    // The switched-on "PlayerController" object (nullptr when there is none) and its
    // controller, looked up again only when the one found last is switched off or
    // the world's objects changed (see World::objectChanges).
    struct PlayerParts {
        engine::GameObject* object = nullptr;
        game::PlayerController* controller = nullptr;
        game::PlayCharacterBackupScript* backup = nullptr;  // when it has no PlayerController
        std::uint64_t foundAt = 0;
    };
    const PlayerParts& FindPlayer(const engine::World& world);
    // The enemy's parts the bot reads, kept for the enemy last asked about while
    // the world's objects stay the same.
    struct EnemyParts {
        engine::GameObject* object = nullptr;
        const game::Slayable* slayable = nullptr;
        game::Staggerable* staggerable = nullptr;
        std::uint64_t foundAt = 0;
    };
    const EnemyParts& PartsOf(engine::GameObject& enemy, const engine::World& world);

    bool Chance(double probability);
    double Clumsiness() const { return (1.0 - skill_) * (1.0 - skill_); }

    double skill_;
    // The slowest reaction at this skill, in frames.
    int slowestReaction_;
    platform::Random random_;

    // Reaction: the enemy being answered and the frames still to wait before acting.
    engine::GameObject* target_ = nullptr;
    int reactionLeft_ = 0;

    PlayerParts player_;
    EnemyParts enemyParts_;

    int deadFrames_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t keysPressed_ = 0;
    // Arrivals per kind, in the order of the table of kinds.
    std::vector<int> seen_;
    // Enemies on the field in the last frame and in this one, to spot arrivals.
    std::vector<engine::GameObject*> present_;
    std::vector<engine::GameObject*> previous_;
    // The world's count of object changes when the enemies were last counted.
    std::optional<std::uint64_t> countedAt_;
};

}  // namespace app
