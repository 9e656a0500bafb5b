#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/Recording.h"

namespace app {

class GameApp;
class SessionRuns;

// Runs the player hands a session from outside it (the page's picked or dropped
// files), and WATCH LAST RUN, for a session that keeps its runs in memory (the page).
// A file is untrusted: its size is judged before it is read, then its text is checked
// as `--replay` checks a file; one that passes plays inside the session as WATCH LAST
// RUN shows a run (its own copy of the starting progress, in memory: nothing of it
// reaches the session's saved progress), one that does not is refused, with the
// reason for the refusal screen.
class OpenedRuns final {
public:
    OpenedRuns(GameApp& game, const SessionRuns& runs, std::string version);

    // Before a file is read: whether it is worth reading; when not, it is refused.
    bool Fits(std::string_view name, std::uint64_t bytes);
    // The file's text: it plays once the frame in hand is over (true), or is refused.
    bool Open(std::string_view name, std::string_view text);

    // Why the last file was refused, until the refusal is put away.
    const std::optional<std::string>& refusal() const { return refusal_; }
    void PutRefusalAway() { refusal_.reset(); }
    // How the last replay watched went: its result line (empty before the first).
    const std::string& lastResult() const { return lastResult_; }

    // A file name as shown to the player: printable, and not past a line's length.
    static std::string ShownName(std::string_view name);

private:
    void Refuse(std::string reason);

    GameApp& game_;
    std::string version_;
    std::optional<Recording> opened_;
    std::optional<std::string> refusal_;
    std::string lastResult_;
};

}  // namespace app
