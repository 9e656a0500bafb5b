#pragma once

#include <optional>
#include <string>

#include "app/OpenedRuns.h"
#include "app/RefusalScreen.h"
#include "app/SessionRuns.h"

namespace app {
class GameApp;
}

namespace backend {

class WebBackend;

// The page's runs, the desktop's way: the session recorded from its start as a
// desktop session is, SHARE on the end panel as a download (the file named as the
// desktop names it), WATCH LAST RUN of the newest ended run (kept in memory, not in
// the page's storage), and runs opened from files: picked with the menu's OPEN A RUN
// or dropped on the page, checked as any recording is, then shown as WATCH LAST RUN
// shows a run, or refused on the same card a window shows ("THIS RUN CANNOT BE
// PLAYED"), over the game until a tap or Escape. Its page half is PageRuns.js.
class PageRuns final {
public:
    // Set up before the game starts; one for the page's life.
    PageRuns(WebBackend& backend, app::GameApp& game, app::Recording start, std::string version);
    ~PageRuns();
    PageRuns(const PageRuns&) = delete;
    PageRuns& operator=(const PageRuns&) = delete;

    // The page's frame: the refusal card's while it shows, the game's otherwise; and
    // OPEN A RUN shown on the main menu only.
    void RunFrame();

    app::OpenedRuns& opened() { return opened_; }
    // Who hears the session's keys and presses.
    app::Recorder& recorder() { return runs_.recorder(); }
    // For the tests: what shows, how the last watched replay went and the name of the
    // last download, as JSON.
    std::string Report() const;

private:
    bool OpenerWanted() const;

    WebBackend& backend_;
    app::GameApp& game_;
    std::string version_;
    app::SessionRuns runs_;
    app::OpenedRuns opened_;
    std::optional<app::RefusalScreen> refusal_;
    std::string downloaded_;
    int openerShown_ = -1;  // as last told to the page: 0 hidden, 1 shown
};

}  // namespace backend
