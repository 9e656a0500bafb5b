#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/Recorder.h"
#include "app/Recording.h"
#include "app/SharedRun.h"

namespace app {

class GameApp;

// What a session keeps of its own runs, on the desktop and in the page alike: the
// recorder that hears it from its start, and the recording of each run as it ends,
// handed to `keep` (the desktop's run archive; nothing in the page, which keeps only
// the newest, here). SHARE sends the newest on the session's own way and says how.
class SessionRuns final {
public:
    // `start` is the session's starting point; set up before the game starts.
    SessionRuns(GameApp& game, Recording start, std::function<void(std::string text)> keep = {});

    // SHARE: the newest ended run's recording, with the day it is shared and the run's
    // score, handed to `send`, which says where it went (or why not) in the end
    // panel's words. With no recording to send, the end panel says so.
    using Send = std::function<std::string(const std::string& text, SharedRunDate today, int score)>;
    void OfferSharing(Send send);

    // The newest ended run, to watch: false (with why in the log) when there is none
    // that this version can play.
    bool NewestRun(std::string_view version, Recording& recording) const;

    const std::string& newest() const { return newest_; }
    Recorder& recorder() { return recorder_; }

    // The end panel's note where the run has no recording to share.
    static constexpr const char* kNothingToShare = "This run could not be saved to share";

private:
    GameApp& game_;
    Recorder recorder_;
    std::string newest_;
};

}  // namespace app
