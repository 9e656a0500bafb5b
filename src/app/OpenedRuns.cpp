/*
 * Checks recording files handed over by name and text, and queues an accepted one for the game's
 * replay. `Open` stores the parsed recording and then asks for a watch; at the end of that frame
 * `GameApp` calls back for a recording and gets the stored one ahead of the newest run.
 */
#include "app/OpenedRuns.h"

#include <utility>

#include "app/GameApp.h"
#include "app/Session.h"
#include "app/SessionRuns.h"
#include "platform/Log.h"

namespace app {

namespace {
constexpr std::size_t kLongestShownName = 80;
}  // namespace

OpenedRuns::OpenedRuns(GameApp& game, const SessionRuns& runs, std::string version)
    : game_(game), version_(std::move(version)) {
    // Both handlers keep references to this object and to `runs`, so these must outlive the game's
    // last frame.
    game_.OfferLastRun(
        [this, &runs](Recording& recording) {
            if (!opened_) return runs.NewestRun(version_, recording);
            recording = std::move(*opened_);
            // A moved-from optional still holds a value; without the reset the next watch would
            // get the emptied recording.
            opened_.reset();
            return true;
        },
        [this](const ReplayOutcome& outcome) {
            lastResult_ = outcome.resultLine;
            platform::Log::Line(outcome.resultLine);
        });
}

std::string OpenedRuns::ShownName(std::string_view name) {
    std::string shown;
    for (const char character : name) {
        // After 79 ASCII bytes, a two-byte character still goes in whole (81 bytes); the cut comes
        // at the next character.
        const auto byte = static_cast<unsigned char>(character);
        // Cut between characters, never inside one.
        if (shown.size() >= kLongestShownName && (byte & 0xC0) != 0x80) return shown + "...";
        shown += byte < 0x20 || byte == 0x7f ? '?' : character;
    }
    return shown;
}

void OpenedRuns::Refuse(std::string reason) {
    platform::Log::Line(reason);
    opened_.reset();
    refusal_ = std::move(reason);
}

bool OpenedRuns::Fits(std::string_view name, std::uint64_t bytes) {
    std::string error;
    if (RecordingSizeFits(ShownName(name), bytes, error)) return true;
    Refuse(std::move(error));
    return false;
}

bool OpenedRuns::Open(std::string_view name, std::string_view text) {
    Recording recording;
    std::string error;
    if (!Fits(name, text.size())) return false;
    if (!ParseNamedRecording(ShownName(name), text, version_, recording, error)) {
        Refuse(std::move(error));
        return false;
    }
    // `WatchLastRun` ignores requests during a replay, so a recording stored now would surface at
    // some later watch.
    if (game_.ReplayShowing()) {
        Refuse("the recording \"" + ShownName(name) + "\" waits: a replay is showing; open it again once it is over");
        return false;
    }
    refusal_.reset();
    opened_ = std::move(recording);
    game_.WatchLastRun();
    return true;
}

}  // namespace app
