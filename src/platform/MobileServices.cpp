/*
 * Keeps leaderboards and the rating prompt's state as integers in the key-value store, with a
 * journal of calls in memory. A report loads its board, inserts the new entry in order, cuts the
 * board to size and writes the rows back. For the prompt, CanRequestRating counts its own calls in
 * the store, RequestRatingPrompt shows the prompt and zeroes that count, and AnswerRatingPrompt
 * takes the prompt down and stores a lasting answer.
 */
#include "platform/MobileServices.h"

#include <algorithm>
#include <chrono>
#include <climits>

#include "platform/Log.h"
#include "platform/store/KeyValueStore.h"

namespace platform {

namespace {
// The package's own keys in the store, kept apart from the game's.
constexpr char kRatingAnswerKey[] = "mobile.rating.answer";  // 0 not yet, 1 rated, 2 never
constexpr char kRunsSincePromptKey[] = "mobile.rating.runsSincePrompt";
constexpr int kRated = 1;
constexpr int kNever = 2;

// Rank 0 is the best row: board "main" gives "mobile.board.main.0.score" for its top score.
std::string BoardKey(std::string_view board, int rank, const char* what) {
    return "mobile.board." + std::string(board) + "." + std::to_string(rank) + "." + what;
}
std::string BoardCountKey(std::string_view board) { return "mobile.board." + std::string(board) + ".count"; }

// Out-of-range values stick at the nearest limit instead of wrapping: 3000000000 is stored as
// 2147483647.
int ToStored(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)); }

std::int64_t SystemMinutes() {
    return std::chrono::duration_cast<std::chrono::minutes>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}
}  // namespace

// The store is held by reference, so it must outlive this object. An empty `minutesNow` falls back
// to the system clock.
LocalMobileServices::LocalMobileServices(KeyValueStore& store, std::function<std::int64_t()> minutesNow)
    : store_(store), minutesNow_(minutesNow ? std::move(minutesNow) : SystemMinutes) {}

void LocalMobileServices::Initialise() {
    ++initialiseCount_;
    initialised_ = true;
    journal_.emplace_back("initialise");
}

void LocalMobileServices::ReportScore(std::string_view leaderboard, std::int64_t score) {
    journal_.push_back("report " + std::string(leaderboard) + " " + std::to_string(score));
    Log::Line("leaderboard \"" + std::string(leaderboard) + "\": " + std::to_string(score));
    std::vector<LeaderboardEntry> board = LoadScores(leaderboard);
    // Clamped before the search, so the new score is compared in the same form as the stored ones.
    // A report of 30 on a board of 50, 30, 10 goes in at index 2.
    const LeaderboardEntry entry{ToStored(score), minutesNow_()};
    // After every report at least as good: ties keep the earlier report first.
    const auto place =
        std::upper_bound(board.begin(), board.end(), entry,
                         [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.score > b.score; });
    board.insert(place, entry);
    // A full board briefly holds eleven rows; a report worse than the other ten is the one cut
    // here.
    if (board.size() > static_cast<std::size_t>(kBoardSize)) board.resize(kBoardSize);
    for (std::size_t rank = 0; rank < board.size(); ++rank) {
        store_.Write(BoardKey(leaderboard, static_cast<int>(rank), "score"), ToStored(board[rank].score));
        store_.Write(BoardKey(leaderboard, static_cast<int>(rank), "minutes"), ToStored(board[rank].minutes));
    }
    // Written after the rows, so a larger count never covers a row that has not been written yet.
    store_.Write(BoardCountKey(leaderboard), static_cast<int>(board.size()));
}

std::vector<LeaderboardEntry> LocalMobileServices::LoadScores(std::string_view leaderboard) {
    // A damaged count cannot run away: -3 gives an empty board and 5000 reads ten rows.
    const int count = std::clamp(store_.Read(BoardCountKey(leaderboard)), 0, kBoardSize);
    std::vector<LeaderboardEntry> board;
    for (int rank = 0; rank < count; ++rank) {
        board.push_back(
            {store_.Read(BoardKey(leaderboard, rank, "score")), store_.Read(BoardKey(leaderboard, rank, "minutes"))});
    }
    // A store edited by hand still gives a board in order.
    std::stable_sort(board.begin(), board.end(),
                     [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.score > b.score; });
    return board;
}

bool LocalMobileServices::RatingRequestsDisabled() {
    journal_.emplace_back("rating requests disabled?");
    return store_.Read(kRatingAnswerKey) != 0;
}

// Each call counts as one ended run, even when the answer is no, so asking twice in a run brings
// the prompt sooner. The stored answer is not looked at here; RequestRatingPrompt checks it.
bool LocalMobileServices::CanRequestRating() {
    journal_.emplace_back("can request rating?");
    // The fallback of 5 makes the first count 6, which passes. After a prompt has zeroed it, the
    // fifth call is the first to pass.
    const int runs = store_.Read(kRunsSincePromptKey, kRunsBetweenPrompts) + 1;
    // Capped at 10, which still passes the test and keeps the count from growing without end.
    store_.Write(kRunsSincePromptKey, std::min(runs, kRunsBetweenPrompts * 2));
    return initialised_ && !promptShowing_ && runs >= kRunsBetweenPrompts;
}

void LocalMobileServices::RequestRatingPrompt() {
    journal_.emplace_back("request rating prompt");
    if (promptShowing_ || store_.Read(kRatingAnswerKey) != 0) return;
    promptShowing_ = true;
    // Zeroed on showing, not on answering, so "later" also waits out the full number of runs.
    store_.Write(kRunsSincePromptKey, 0);
    Log::Line("rating prompt shown");
}

void LocalMobileServices::AnswerRatingPrompt(RatingAnswer answer) {
    if (!promptShowing_) return;
    promptShowing_ = false;
    switch (answer) {
        case RatingAnswer::Rate:
            journal_.emplace_back("rating: rate");
            store_.Write(kRatingAnswerKey, kRated);
            // There is no app store on a desktop to send the player to.
            Log::Line("rating prompt: the player would rate the game now");
            break;
        case RatingAnswer::Later: journal_.emplace_back("rating: later"); break;
        case RatingAnswer::Never:
            journal_.emplace_back("rating: never");
            store_.Write(kRatingAnswerKey, kNever);
            break;
    }
}

void LocalMobileServices::SetRatingRequestsDisabled(bool disabled) {
    // Passing false clears a stored "rated" as well as a "never".
    store_.Write(kRatingAnswerKey, disabled ? kNever : 0);
}

}  // namespace platform
