#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/engine/Behaviour.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// The leaderboard panel's table: the best epic runs reported, with their dates, and
// the player's own best, read afresh from the package each time the panel opens.
class LeaderBoardTable final : public engine::Behaviour {
public:
    static constexpr int kRows = 5;

    struct Row {
        engine::Text* rank = nullptr;
        engine::Text* score = nullptr;
        engine::Text* date = nullptr;
    };
    std::array<Row, kRows> rows{};     // set by the scene
    engine::Text* bestText = nullptr;  // set by the scene
    // Set by the scene: shown in the table's place while nothing is reported, worded
    // for a player with or without an epic best of their own.
    engine::Text* emptyNote = nullptr;

    // A report's time as the table shows it, "2026-12-23" (UTC).
    static std::string DateOf(std::int64_t minutes);
    // What an empty board says to a player whose epic best is `best`.
    static const char* EmptyBoardNote(std::int64_t best);

protected:
    void OnEnable() override;
};

}  // namespace game
