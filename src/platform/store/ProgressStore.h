#pragma once

#include <filesystem>
#include <memory>

#include "platform/store/KeyValueStore.h"

namespace platform {

// The saved-progress store the game plays with: progress.db in `dataDir` (created,
// owner-only, when missing). When the file can only be read, the game plays on with
// the progress in it, read-only. When the directory or the file cannot be used at
// all, the log says why and that progress will not be saved, and the game plays on
// with an in-memory store. Never gives null.
//
// The desktop build defines this over SQLite (SqliteProgressStore.cpp); a build
// without SQLite brings its own definition.
std::unique_ptr<KeyValueStore> OpenProgressStore(const std::filesystem::path& dataDir);

}  // namespace platform
