#pragma once

#include <array>

#include "platform/engine/Behaviour.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// The leaderboard's page of the voyages of the day: today's official voyage and best,
// and the history of the last 30 days (date, the official voyage's score and kills,
// the day's best), newest first, a page of rows at a time. Read afresh from the saved
// progress each time it is switched on, for the day the loop has handed the game.
class DailyVoyageBoard final : public engine::Behaviour {
public:
    static constexpr int kRowsPerPage = 10;

    struct Row {
        engine::Text* date = nullptr;
        engine::Text* score = nullptr;
        engine::Text* kills = nullptr;
        engine::Text* best = nullptr;
    };
    // All set by the scene.
    std::array<Row, kRowsPerPage> rows{};
    engine::Text* todayText = nullptr;
    engine::Text* todayResult = nullptr;
    engine::Text* emptyNote = nullptr;
    engine::Text* pageText = nullptr;
    engine::GameObject* previousPage = nullptr;
    engine::GameObject* nextPage = nullptr;

    // The page arrows; nothing past either end.
    void NextDailyPage();
    void PreviousDailyPage();

    int page() const { return page_; }

protected:
    // Switched on: back to the first page, read afresh.
    void OnEnable() override;

private:
    void Show();

    int page_ = 0;
};

}  // namespace game
