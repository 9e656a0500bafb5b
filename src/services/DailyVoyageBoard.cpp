/*
 * Shows the daily history a page at a time under a summary of today. Enabling returns to the first
 * page, and the page buttons move page_ before calling Show, which reads the history afresh,
 * clamps the page and fills the texts. Today counts as sailed only if the history's first entry
 * carries today's number.
 */
#include "services/DailyVoyageBoard.h"

#include <string>
#include <vector>

#include "platform/Services.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "state/DailyVoyage.h"
#include "state/GameManager.h"

namespace game {

namespace {
int Today() { return GameManager::Instance != nullptr ? GameManager::Instance->today : 0; }

// Rounds up, and gives one page for no days so that the page text reads 1 / 1. If a page held 7
// rows, 8 days would give (8 + 6) / 7 = 2 pages.
int PageCount(std::size_t days) {
    return days == 0 ? 1
                     : static_cast<int>((days + DailyVoyageBoard::kRowsPerPage - 1) / DailyVoyageBoard::kRowsPerPage);
}
}  // namespace

void DailyVoyageBoard::OnEnable() {
    page_ = 0;
    Show();
}

void DailyVoyageBoard::NextDailyPage() {
    const auto history = DailyVoyage::History(platform::Services::Store(), Today());
    if (page_ + 1 < PageCount(history.size())) ++page_;
    Show();
}

void DailyVoyageBoard::PreviousDailyPage() {
    if (page_ > 0) --page_;
    Show();
}

void DailyVoyageBoard::Show() {
    const int today = Today();
    const std::vector<DailyVoyage::DayRecord> history = DailyVoyage::History(platform::Services::Store(), today);
    const int pages = PageCount(history.size());
    // The history may be shorter than when page_ was set; pages is at least 1, so page_ cannot go
    // below 0.
    if (page_ >= pages) page_ = pages - 1;

    todayText->text = "TODAY " + DailyVoyage::DayText(today);
    const bool sailedToday = !history.empty() && history.front().day == today;
    if (sailedToday) {
        const DailyVoyage::DayRecord& day = history.front();
        todayResult->text = "OFFICIAL " + std::to_string(day.score) + " (" + std::to_string(day.kills) +
                            " kills)   BEST " + std::to_string(day.best);
    } else {
        todayResult->text = "Not sailed yet: today's first voyage is the official one.";
    }

    for (std::size_t index = 0; index < rows.size(); ++index) {
        // If there were 7 rows, page_ 1 would start at entry 7. Slots past the history's end are
        // blanked, clearing what the former page left there.
        const std::size_t at = static_cast<std::size_t>(page_) * rows.size() + index;
        const bool filled = at < history.size();
        const Row& row = rows[index];
        row.date->text = filled ? DailyVoyage::DayText(history[at].day) : "";
        row.score->text = filled ? std::to_string(history[at].score) : "";
        row.kills->text = filled ? std::to_string(history[at].kills) : "";
        row.best->text = filled ? std::to_string(history[at].best) : "";
    }
    emptyNote->gameObject().SetActive(history.empty());
    pageText->text = std::to_string(page_ + 1) + " / " + std::to_string(pages);
    previousPage->SetActive(page_ > 0);
    nextPage->SetActive(page_ + 1 < pages);
}

}  // namespace game
