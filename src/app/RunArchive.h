#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "app/WorkerThread.h"

namespace app {

// The recordings of the player's last ended runs, kept in a folder of the data folder
// as run-000001.rec, run-000002.rec and on (run-1000000.rec after run-999999.rec);
// only the newest ten stay, each no larger than a recording may be, so the folder
// stays small.
//
// A run ends in the middle of a frame, and the disk can be slow (a folder left with
// thousands of old recordings by an older copy of the game takes a third of a second
// to prune), so the writing and the pruning are done on a thread of the archive's
// own, started with the first save; the frame only hands the text over.
class RunArchive final {
public:
    static constexpr int kKept = 10;
    // How long looking for the newest run waits for the saves in hand to be written.
    static constexpr std::chrono::seconds kMostWaitForSaves{10};

    // How a recording past the newest ten is taken off the disk: by default
    // std::filesystem::remove. Called on the archive's thread.
    using Remover = std::function<void(const std::filesystem::path& file, std::error_code& failure)>;

    // The saves in hand are written as it goes; old recordings it has not removed yet
    // are left for the next session's first save.
    explicit RunArchive(std::filesystem::path folder, Remover remover = {});

    // Keeps one more recording and lets the oldest beyond ten go, on the archive's
    // thread; returns at once. A recording that cannot be kept is said in the log.
    void Save(std::string text);
    // The newest recording, if any is kept, once the saves in hand are done.
    std::optional<std::filesystem::path> Newest();
    // Waits until every save in hand is written and pruned, for at most `limit`;
    // whether that came.
    bool Settle(std::chrono::milliseconds limit) { return worker_.Settle(limit); }

    const std::filesystem::path& folder() const { return folder_; }

private:
    // On the worker: the next number's file, then the oldest beyond ten removed.
    void Keep(const std::string& text);
    void Prune();

    const std::filesystem::path folder_;
    const Remover remover_;
    WorkerThread worker_;  // last: it ends before what its jobs use
};

}  // namespace app
