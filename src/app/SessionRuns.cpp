/*
 * Keeps the text of the newest ended run in newest_: the run-ended callback refills it, and
 * sharing and watching read it, taking an empty text to mean there is no run.
 */
#include "app/SessionRuns.h"

#include <utility>

#include "app/GameApp.h"
#include "platform/Log.h"
#include "state/GameManager.h"

namespace app {

SessionRuns::SessionRuns(GameApp& game, Recording start, std::function<void(std::string text)> keep)
    : game_(game), recorder_(std::move(start), game.world()) {
    game_.SetRecorder(&recorder_);
    // The game has recorder_ by pointer and this callback captures this, so the object must stay
    // in place while either can be used.
    game_.OnRunEnded([this, keep = std::move(keep)](std::uint64_t runStart) {
        std::string text;
        std::string error;
        // Emptied first, so that when composing fails the run before is not shared or watched in
        // its place.
        newest_.clear();
        if (!recorder_.Compose(runStart, text, error)) {
            platform::Log::Line("this run's recording was not kept: " + error);
            return;
        }
        // A copy, because the move below gives the text away.
        newest_ = text;
        if (keep) keep(std::move(text));
    });
}

void SessionRuns::OfferSharing(Send send) {
    game_.OfferSharing([this, send = std::move(send)]() -> std::string {
        if (newest_.empty()) {
            platform::Log::Line("no run to share: this run's recording was not kept");
            return kNothingToShare;
        }
        int score = 0;
        if (const game::GameManager* state = game::GameManager::Instance) score = state->score;
        return send(newest_, Today(), score);
    });
}

bool SessionRuns::NewestRun(std::string_view version, Recording& recording) const {
    if (newest_.empty()) {
        platform::Log::Line("no run has been kept to watch");
        return false;
    }
    std::string error;
    if (!ParseRecording(newest_, version, recording, error)) {
        platform::Log::Line("the last run cannot be played: " + error);
        return false;
    }
    return true;
}

}  // namespace app
