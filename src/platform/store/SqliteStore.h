#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// Saved progress in one SQLite file. The only place that talks to SQLite.
//
// The frame thread never waits on the database. Write appends the change to a small
// journal beside the file (progress.db.pending) with one write() call, which the
// kernel keeps once the call returns, so a write that returned survives the game
// being killed at any point; a thread of the store's own then commits it to the
// database in order, retrying for as long as the file is busy (another program
// holding it) or the disk refuses (full), and empties the journal once everything in
// it is committed. Opening the store commits whatever an earlier run left in the
// journal. Reads come from the values wanted, loaded at open and kept up to date by
// Write; `Saved` tells which of them are not on disk yet.
//
// One copy of the game writes a progress file at a time (progress.db.lock); another
// copy started on the same folder shows the same progress read-only and says so.
class SqliteStore final : public KeyValueStore {
public:
    // Opens the progress file, creating it (readable by its owner only) when missing.
    // A file that is damaged or is not a progress file (some other program's database)
    // is moved aside beside it, never deleted or overwritten, and a fresh one takes
    // its place; the log says where it went. A file that can be read but not written
    // (read-only, immutable, a read-only folder, another copy running) is opened
    // read-only: the player's progress shows, and the log says that new progress will
    // not be saved and what to do. Gives nothing, and logs why in plain words, when
    // the file cannot be read at all (no permission, another user's file, a link to a
    // missing file); the file is then left exactly where and as it is.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<int> Find(std::string_view key) const override;
    void Write(std::string_view key, int value) override;
    bool Saved(std::string_view key) const override;
    void ForEach(const std::function<void(std::string_view key, int value)>& visit) const override {
        for (const auto& [key, value] : values_) visit(key, value);
    }

    const std::filesystem::path& File() const { return file_; }
    bool ReadOnly() const { return connection_ == nullptr || readOnly_; }
    // Waits until every write so far is committed to the database; false when the
    // time ran out first (the writes stay queued and journalled).
    bool WaitUntilCommitted(std::chrono::milliseconds timeout);

    // The journal's name beside `file`.
    static std::filesystem::path JournalOf(const std::filesystem::path& file);

private:
    struct Change {
        const std::string* key;  // a key of values_, whose nodes never move or go
        int value;
    };
    using Values = std::map<std::string, int, std::less<>>;

    SqliteStore(std::filesystem::path file, sqlite3* connection, Values values, bool readOnly, int lockDescriptor);
    void StartWriting();
    bool AppendToJournal(const std::string& key, int value);
    // Moves what waits in overflow_, then `latest`, into the ring as far as it has room.
    void HandOver(const Change* latest = nullptr);
    void WriterLoop();
    bool Commit(const std::vector<Change>& changes, int& failure);

    std::filesystem::path file_;
    sqlite3* connection_ = nullptr;  // the writer thread's once it runs
    sqlite3_stmt* upsert_ = nullptr;  // the writer thread's
    bool readOnly_ = false;
    int lockDescriptor_ = -1;
    int journalDescriptor_ = -1;
    bool journalBroken_ = false;
    int journalError_ = 0;  // why the last append failed
    Values values_;                            // what the game wants, frame thread only
    mutable std::set<std::string, std::less<>> unjournaled_;  // keys whose latest write may not be on disk
    std::string record_;                       // the journal record being written, reused
    bool toldNotSaved_ = false;

    // From the frame thread to the writer, without a lock: the frame thread fills
    // slots up to ringHead_, the writer takes them up to ringTail_. What does not fit
    // waits in overflow_ (frame thread only) for the next write; it grows a block at
    // a time, so a writer far behind never makes a write copy the whole backlog.
    static constexpr std::size_t kRingSize = 1 << 14;
    std::unique_ptr<Change[]> ring_;
    std::atomic<std::size_t> ringHead_{0};
    std::atomic<std::size_t> ringTail_{0};
    std::deque<Change> overflow_;
    std::atomic<std::size_t> committedCount_{0};  // changes committed so far, in ring order
    std::atomic<bool> stopping_{false};
    std::mutex waitMutex_;  // only for the writer's sleep
    std::condition_variable wake_;
    mutable std::mutex committedMutex_;
    Values committed_;  // what the database holds, for Saved
    long long journalBytes_ = 0;  // frame thread only
    std::thread writer_;
};

}  // namespace platform
