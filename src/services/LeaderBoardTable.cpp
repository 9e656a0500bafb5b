/*
 * Fills the leaderboard panel afresh whenever it is switched on. OnEnable loads the reported
 * scores through the mobile services, writes them into the fixed rows in the order received and
 * blanks the rows left over. It then shows the player's best and, when the board is empty, a note
 * whose wording depends on that best.
 */
#include "services/LeaderBoardTable.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/GameSettings.h"
#include "platform/MobileServices.h"
#include "platform/Services.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "state/GameManager.h"

namespace game {

std::string LeaderBoardTable::DateOf(std::int64_t minutes) {
    // Minutes count from the start of 1970: 1440 becomes 86400 seconds, shown as 1970-01-02.
    const std::time_t seconds = static_cast<std::time_t>(minutes * 60);
    std::tm parts{};
    if (gmtime_r(&seconds, &parts) == nullptr) return "?";
    char text[40];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
    return text;
}

const char* LeaderBoardTable::EmptyBoardNote(std::int64_t best) {
    // A best is reported when a run sets it; one kept from before was never sent.
    return best > 0 ? "Your epic best is not on the board:\nbeat it on an epic run to post it."
                    : "No epic run on the board yet.\nSink as many foes as you can without buying a continue!";
}

void LeaderBoardTable::OnEnable() {
    const std::vector<platform::LeaderboardEntry> board =
        platform::Services::Mobile().LoadScores(platform::Services::Settings().leaderboard);
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const Row& row = rows[index];
        const bool filled = index < board.size();
        // Rows past the board's end are cleared, or text from an earlier opening would remain.
        row.rank->text = filled ? std::to_string(index + 1) + "." : "";
        row.score->text = filled ? std::to_string(board[index].score) : "";
        row.date->text = filled ? DateOf(board[index].minutes) : "";
    }
    std::int64_t best = GameManager::Instance != nullptr ? GameManager::Instance->epic_highScore : 0;
    // Only the first entry is compared, which relies on the board arriving highest score first.
    if (!board.empty()) best = std::max(best, board.front().score);
    bestText->text = "YOUR BEST EPIC RUN: " + std::to_string(best);
    if (emptyNote != nullptr) {
        emptyNote->gameObject().SetActive(board.empty());
        emptyNote->text = EmptyBoardNote(best);
    }
}

}  // namespace game
