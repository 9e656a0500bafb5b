#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/ProgressStore.h"
#include "platform/store/SqliteStore.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// Creates the game's own directory readable by its owner only; the folders above it
// (such as ~/.local/share) get the usual permissions.
bool CreateDataDirectory(const fs::path& dataDir, std::string& problem) {
    std::error_code error;
    if (fs::is_directory(dataDir, error)) return true;
    const fs::path parent = dataDir.parent_path();
    if (!parent.empty()) {
        fs::create_directories(parent, error);
        if (error) {
            problem = "cannot create " + parent.string() + ": " + error.message();
            return false;
        }
    }
    if (::mkdir(dataDir.c_str(), 0700) != 0 && !(errno == EEXIST && fs::is_directory(dataDir, error))) {
        problem = std::strerror(errno);
        return false;
    }
    return true;
}

std::unique_ptr<KeyValueStore> Unsaved(const fs::path& dataDir, const std::string& problem) {
    Log::Line("saved progress: the data directory \"" + dataDir.string() + "\" cannot be used (" + problem +
              "); the game will run, but progress will not be saved");
    return MemoryStore::Unsaved();
}

}  // namespace

std::unique_ptr<KeyValueStore> OpenProgressStore(const fs::path& dataDir) {
    std::error_code error;
    // Trailing separators would make the directory its own parent.
    const fs::path directory = fs::absolute(dataDir, error).lexically_normal();
    const fs::path trimmed = directory.has_filename() ? directory : directory.parent_path();
    std::string problem;
    if (!CreateDataDirectory(trimmed, problem)) return Unsaved(trimmed, problem);
    if (auto store = SqliteStore::Open(trimmed / "progress.db")) return store;
    // The store has said why, in the log.
    return MemoryStore::Unsaved();
}

}  // namespace platform
