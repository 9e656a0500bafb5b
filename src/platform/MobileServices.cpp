#include "platform/MobileServices.h"

#include "platform/Log.h"

namespace platform {

void LocalMobileServices::Initialise() {
    ++initialiseCount_;
    initialised_ = true;
    journal_.emplace_back("initialise");
}

void LocalMobileServices::ReportScore(std::string_view leaderboard, std::int64_t score) {
    journal_.push_back("report " + std::string(leaderboard) + " " + std::to_string(score));
    Log::Line("leaderboard \"" + std::string(leaderboard) + "\": " + std::to_string(score));
}

bool LocalMobileServices::RatingRequestsDisabled() {
    journal_.emplace_back("rating requests disabled?");
    return ratingDisabled_;
}

bool LocalMobileServices::CanRequestRating() {
    journal_.emplace_back("can request rating?");
    return initialised_;
}

// On a desktop there is no store to rate in: the request is noted and shown as a log line.
void LocalMobileServices::RequestRatingPrompt() {
    journal_.emplace_back("request rating prompt");
    Log::Line("rating prompt shown");
}

}  // namespace platform
