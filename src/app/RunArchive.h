#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// The recordings of the player's last ended runs, kept in a folder of the data folder
// as run-000001.rec, run-000002.rec and on; only the newest ten stay, each no larger
// than a recording may be, so the folder stays small.
class RunArchive final {
public:
    static constexpr int kKept = 10;

    explicit RunArchive(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // Keeps one more recording and lets the oldest beyond ten go.
    bool Save(const std::string& text, std::string& error);
    // The newest recording, if any is kept.
    std::optional<std::filesystem::path> Newest() const;

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

}  // namespace app
