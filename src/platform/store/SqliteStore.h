#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// Saved progress in one SQLite file. The only place that talks to SQLite.
//
// Every write is its own committed transaction, made on the calling thread before
// Write returns, so a write that returned survives the process being killed. The
// journal is a write-ahead log; folding it back into the file (a checkpoint) is left
// to a background thread with its own connection, so a write never waits for it.
// Reads come from a copy of the table loaded at open and kept up to date by Write.
class SqliteStore final : public KeyValueStore {
public:
    // Opens the progress file, creating it (readable by its owner only) when missing.
    // A file that cannot be used as a progress file (not a database, damaged, some
    // other program's database) is moved aside beside it, never deleted or
    // overwritten, and a fresh one takes its place; the log says where it went.
    // Gives nothing, and logs why, when no file can be used at that path.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<int> Find(std::string_view key) const override;
    void Write(std::string_view key, int value) override;

    const std::filesystem::path& File() const { return file_; }

private:
    class Checkpointer;

    SqliteStore(std::filesystem::path file, sqlite3* connection);
    static int OnWalCommit(void* self, sqlite3* connection, const char* database, int walFrames);

    std::filesystem::path file_;
    sqlite3* connection_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::map<std::string, int, std::less<>> values_;
    std::unique_ptr<Checkpointer> checkpointer_;
    bool writesFailing_ = false;
};

}  // namespace platform
