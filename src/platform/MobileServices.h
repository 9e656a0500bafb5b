#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The phone's game-services package: one-time initialisation, the leaderboard and
// the store-rating prompt. The game needs only these calls; how the package does
// them is its own business.
class MobileServices {
public:
    virtual ~MobileServices() = default;
    virtual void Initialise() = 0;
    virtual bool initialised() const = 0;
    virtual void ReportScore(std::string_view leaderboard, std::int64_t score) = 0;
    // The store-rating prompt: whether the player (or the store) has turned rating
    // requests off, whether one may be made now, and the request itself. How the
    // prompt looks and how often it appears are the package's business.
    virtual bool RatingRequestsDisabled() = 0;
    virtual bool CanRequestRating() = 0;
    virtual void RequestRatingPrompt() = 0;
};

// Stands in for the package on a desktop: it keeps the best score per leaderboard
// and a journal of calls that tests can read.
class LocalMobileServices final : public MobileServices {
public:
    void Initialise() override;
    bool initialised() const override { return initialised_; }
    void ReportScore(std::string_view leaderboard, std::int64_t score) override;
    bool RatingRequestsDisabled() override;
    bool CanRequestRating() override;
    void RequestRatingPrompt() override;

    // Lets tests play a player who has turned rating requests off.
    void SetRatingRequestsDisabled(bool disabled) { ratingDisabled_ = disabled; }
    int initialiseCount() const { return initialiseCount_; }
    const std::vector<std::string>& journal() const { return journal_; }

private:
    bool initialised_ = false;
    bool ratingDisabled_ = false;
    int initialiseCount_ = 0;
    std::vector<std::string> journal_;
};

}  // namespace platform
