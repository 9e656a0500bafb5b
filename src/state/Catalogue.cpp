/*
 * Works out task progress from the counters in the game state and changes nothing there. TaskCount
 * maps a task to its counter, and the condition test, the bit mask and the task line all build on
 * it.
 */
#include "state/Catalogue.h"

#include "state/GameManager.h"

namespace game {

int Catalogue::TaskCount(TaskCounter counter, const GameManager& state) {
    switch (counter) {
        case TaskCounter::GamesPlayed: return state.gamesPlayed;
        case TaskCounter::SquidsKilled: return state.totalsquidkilled;
        case TaskCounter::SkeletonsKilled: return state.totalskeletonkilled;
        case TaskCounter::ShieldSkeletonsKilled: return state.totalshieldkilled;
        case TaskCounter::GhoulsKilled: return state.totalghoulkilled;
        case TaskCounter::HighScore: return state.highScore;
        case TaskCounter::None:
        case TaskCounter::BananaBought: return 0;
    }
    return 0;
}

bool Catalogue::TaskConditionHolds(const CatalogueCharacter& character, const GameManager& state) {
    // Without this test the starting character would pass, since its count of 0 reaches its target
    // of 0.
    if (character.counter == TaskCounter::None || character.counter == TaskCounter::BananaBought) return false;
    return TaskCount(character.counter, state) >= character.taskTarget;
}

std::uint32_t Catalogue::TasksHolding(const GameManager& state) {
    static_assert(characters.size() <= 32, "one bit per character");
    std::uint32_t holding = 0;
    for (std::size_t index = 0; index < characters.size(); ++index) {
        // Ruby at index 1 adds 2 and Rogue at index 3 adds 8, so both together give 10.
        if (TaskConditionHolds(characters[index], state)) holding |= std::uint32_t{1} << index;
    }
    return holding;
}

std::string Catalogue::TaskLine(const CatalogueCharacter& character, const GameManager& state, bool taskComplete) {
    if (character.counter == TaskCounter::None) return {};
    if (taskComplete) return character.taskCompleteLine;
    std::string line = character.taskLineStart;
    if (character.taskLineEnd != nullptr) {
        // With 12 of 50 games played the line reads "Task: Play 38 more games".
        line += std::to_string(character.taskTarget - TaskCount(character.counter, state));
        line += character.taskLineEnd;
    }
    return line;
}

}  // namespace game
