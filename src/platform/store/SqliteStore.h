#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/store/KeyValueStore.h"

struct sqlite3;

namespace platform {

class StoreJournal;
class StoreWriter;

// Saved progress in one SQLite file. With the three parts it is made of (the
// progress file's opening and triage in SqliteProgressFile, its journal in
// SqliteStoreJournal, its thread in SqliteStoreWriter), the only place that talks to
// SQLite.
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
// Every change carries a number, in the journal and, for the last one committed, in
// the file, so the journal only ever adds what the file does not hold yet: a record
// numbered at or below the file's is already in it, or older than what it holds (a
// run that could not use the journal saved straight to the file, numbering its
// changes far past anything the journal can hold).
//
// One copy of the game writes a progress file at a time (progress.db.lock); another
// copy started on the same folder shows the same progress read-only and says so.
class SqliteStore final : public KeyValueStore {
public:
    // Opens the progress file as ProgressFile::Open says (creating, moving aside,
    // read-only, or nothing with the reason in the log), and commits what an earlier
    // run left in the journal.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file);

    // Waits a bounded time for the store's thread (the journal holds every change it
    // has not committed, so the next start commits them).
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<int> Find(std::string_view key) const override;
    void Write(std::string_view key, int value) override;
    std::optional<std::uint64_t> ChangeCount() const override { return changes_; }
    bool Saved(std::string_view key) const override;
    void ForEach(const std::function<void(std::string_view key, int value)>& visit) const override {
        for (const auto& [key, value] : values_) visit(key, value);
    }

    const std::filesystem::path& File() const { return file_; }
    bool ReadOnly() const { return writer_ == nullptr; }
    // Waits until every write so far is committed to the database; false when the
    // time ran out first (the writes stay queued and journalled).
    bool WaitUntilCommitted(std::chrono::milliseconds timeout);

    // The journal's name beside `file`.
    static std::filesystem::path JournalOf(const std::filesystem::path& file);

private:
    using Values = std::map<std::string, int, std::less<>>;

    SqliteStore(std::filesystem::path file, Values values);
    // Replays and tidies the journal, then starts the store's thread on `connection`,
    // which it then owns with the lock. `fileLastChange` is the number of the last
    // change the file holds.
    void StartWriting(sqlite3* connection, int lockDescriptor, std::uint64_t fileLastChange);

    std::filesystem::path file_;
    Values values_;                                           // what the game wants, frame thread only
    std::uint64_t changes_ = 0;                               // writes that changed a value so far
    Values readOnlyFile_;                                     // what the file holds, while there is no writer
    mutable std::set<std::string, std::less<>> unjournaled_;  // keys whose latest write may not be on disk
    bool toldNotSaved_ = false;
    std::uint64_t nextNumber_ = 1;           // the number the next change gets
    std::unique_ptr<StoreJournal> journal_;  // none when read-only
    std::shared_ptr<StoreWriter> writer_;    // none when read-only
};

}  // namespace platform
