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

bool LocalMobileServices::CanAskForRating() {
    journal_.emplace_back("can ask for rating");
    return initialised_;
}

void LocalMobileServices::RequestRatingPrompt() { journal_.emplace_back("request rating prompt"); }

void LocalMobileServices::ShowRatingPrompt() {
    journal_.emplace_back("show rating prompt");
    Log::Line("rating prompt shown");
}

}  // namespace platform
