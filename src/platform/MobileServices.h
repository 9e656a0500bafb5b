#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class KeyValueStore;

// One reported score and when it was reported, in minutes since 1970 (UTC).
struct LeaderboardEntry {
    std::int64_t score = 0;
    std::int64_t minutes = 0;
};

// The phone's game-services package: one-time initialisation, the leaderboard and
// the store-rating prompt. The game needs only these calls; how the package does
// them is its own business.
class MobileServices {
public:
    virtual ~MobileServices() = default;
    virtual void Initialise() = 0;
    virtual bool initialised() const = 0;
    virtual void ReportScore(std::string_view leaderboard, std::int64_t score) = 0;
    // The board's best reports, best first (ties: the earlier first).
    virtual std::vector<LeaderboardEntry> LoadScores(std::string_view leaderboard) = 0;
    // The store-rating prompt: whether the player (or the store) has turned rating
    // requests off, whether one may be made now, and the request itself. How the
    // prompt looks and how often it appears are the package's business.
    virtual bool RatingRequestsDisabled() = 0;
    virtual bool CanRequestRating() = 0;
    virtual void RequestRatingPrompt() = 0;
};

// Stands in for the package on a desktop. The leaderboard keeps its best reports
// with their time in the saved-progress store, under keys of its own. The rating
// prompt is a small dialog of the game (`promptShowing`, answered with
// `AnswerRatingPrompt`): a player who declines for good, or rates, is never asked
// again; otherwise it comes at most once every `kRunsBetweenPrompts` ended runs (the
// game asks whether it may at the end of every run). A journal of calls is kept for
// tests and the console.
class LocalMobileServices final : public MobileServices {
public:
    static constexpr int kBoardSize = 10;
    static constexpr int kRunsBetweenPrompts = 5;

    enum class RatingAnswer { Rate, Later, Never };

    explicit LocalMobileServices(KeyValueStore& store, std::function<std::int64_t()> minutesNow = {});

    void Initialise() override;
    bool initialised() const override { return initialised_; }
    void ReportScore(std::string_view leaderboard, std::int64_t score) override;
    std::vector<LeaderboardEntry> LoadScores(std::string_view leaderboard) override;
    bool RatingRequestsDisabled() override;
    bool CanRequestRating() override;
    void RequestRatingPrompt() override;

    bool promptShowing() const { return promptShowing_; }
    void AnswerRatingPrompt(RatingAnswer answer);

    // Lets tests play a player who has turned rating requests off.
    void SetRatingRequestsDisabled(bool disabled);
    int initialiseCount() const { return initialiseCount_; }
    const std::vector<std::string>& journal() const { return journal_; }

private:
    KeyValueStore& store_;
    std::function<std::int64_t()> minutesNow_;
    bool initialised_ = false;
    bool promptShowing_ = false;
    int initialiseCount_ = 0;
    std::vector<std::string> journal_;
};

}  // namespace platform
