#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace engine {
struct Template;
}

namespace game {

class GameManager;

// The player's two actions.
enum class PlayerAction { Attack, Parry };

// What an action does to an enemy of one kind.
enum class Outcome {
    Daze,     // the wrong action: the player is dazed for 1 s of game time
    Kill,     // the enemy dies; the player scores and counts the kill
    Stagger,  // `blocked` is set and the enemy's `Blocked` starts
    Exhaust,  // counted as a miss, without the miss label
};

// How a kill is carried out on a kind.
enum class KillBy {
    Death,  // stop the skeleton's sequences, then its immediate `Death()`
    Dead,   // the kind's `Dead` sequence, run under the player controller
};

// A kind's row of the attack/parry table: the outcome of each action, by whether the
// enemy is staggered (its `blocked`) at the moment of the action.
struct OutcomeRow {
    Outcome attack;
    Outcome attackWhenBlocked;
    Outcome parry;
    Outcome parryWhenBlocked;
    KillBy kill;

    Outcome Of(PlayerAction action, bool blocked) const;
    // The right answer now: the action that kills, or else the one that staggers.
    std::optional<PlayerAction> Answer(bool blocked) const;
};

// The game manager's counters that a kill of the kind raises. `kind` (the kills since
// launch) also retires the kind's tutorial markers; `total` is the lifetime count
// stored under `totalKey`, for the kinds that have one.
struct KillCounters {
    int GameManager::*kind;
    int GameManager::*total = nullptr;
    const char* totalKey = nullptr;
};

// When a kind's own steps show or hide its marker group (the template's first child).
// Every kind hides it at enable once its markers have retired.
struct MarkerRules {
    // A kind's markers retire once its kills since launch (`KillCounters::kind`) are
    // above this: its enemies hang none from their next switch-on, and the tutorial
    // says none will hang.
    static constexpr int kRetireAfterKills = 5;

    bool shownAtCreation;        // at creation, when markers are on
    bool shownAtEnable;          // at enable, when markers are on and have not retired
    bool hiddenAtEnableWhenOff;  // at enable, when markers are off
};

// The kind's place in the spawner's offer: on offer from clock value `fromTime` on,
// drawn from the kinds on offer listed by `drawPlace`.
struct SpawnPlace {
    int fromTime;
    int drawPlace;
};

// Everything that says what one enemy kind is, outside its own behaviour.
struct EnemyKindRow {
    std::string_view name;     // for people: test rows, messages
    std::string_view tag;      // the object tag the player's ray reads
    std::string_view poolTag;  // the pool the spawner asks
    const engine::Template& (*makeTemplate)();
    int poolSize;
    OutcomeRow outcomes;
    KillCounters counters;
    MarkerRules markers;
    SpawnPlace spawn;

    // Whether the kind's markers have retired, by the kill count in `state`.
    bool MarkersRetired(const GameManager& state) const;
};

// The table of enemy kinds that the player controller, the spawner, the run scenes'
// pools, the console's report and the built-in player all read. Adding a kind is one
// row here (and its behaviour and template).
class EnemyKinds final {
public:
    // Every kind, in the order of the reports.
    static std::span<const EnemyKindRow> All();
    // The kind with object tag `tag` (compared exactly), or nullptr.
    static const EnemyKindRow* ForTag(std::string_view tag);

    // How many kinds the spawner offers at clock value `clock`, and the `pick`th of
    // them in draw order.
    static int OnOfferCount(int clock);
    static const EnemyKindRow& OnOffer(int clock, int pick);

    // Puts another table in place for the life of this object (for tests), then the
    // one before it back.
    class Scoped final {
    public:
        explicit Scoped(std::span<const EnemyKindRow> table);
        ~Scoped();
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        std::span<const EnemyKindRow> previous_;
    };

    // The game's own six kinds. Their rows bind each kind to its template, so they
    // stand with the drawings in content/GameKinds.cpp.
    static std::span<const EnemyKindRow> GameKinds();

private:
    static std::span<const EnemyKindRow> current_;  // a test's table, or empty for the game's
};

}  // namespace game
