#include "platform/store/SqliteStore.h"

#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/store/SqliteProgressFile.h"
#include "platform/store/SqliteStoreJournal.h"
#include "platform/store/SqliteStoreWriter.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// At close, how long the store's thread keeps trying before it leaves what is left to
// the journal (the next start commits it).
constexpr std::chrono::milliseconds kCloseGrace{1500};
// The journal is emptied at close, and during play whenever everything in it is
// committed and it has grown past this (hours of play): emptying a file can wait on
// the disk, and the frame thread's next append waits for that.
constexpr long long kJournalTrimBytes = 4 * 1024 * 1024;

}  // namespace

fs::path SqliteStore::JournalOf(const fs::path& file) { return StoreJournal::PathBeside(file); }

std::unique_ptr<SqliteStore> SqliteStore::Open(const fs::path& file) {
    std::optional<ProgressFile> opened = ProgressFile::Open(file);
    if (!opened) return nullptr;
    auto store = std::unique_ptr<SqliteStore>(new SqliteStore(opened->path, std::move(opened->values)));
    if (opened->connection != nullptr) {
        store->StartWriting(opened->connection, opened->lockDescriptor, opened->lastChange);
    }
    return store;
}

SqliteStore::SqliteStore(fs::path file, Values values)
    : file_(std::move(file)), values_(std::move(values)), readOnlyFile_(values_) {}

void SqliteStore::StartWriting(sqlite3* connection, int lockDescriptor, std::uint64_t fileLastChange) {
    const Values committed = std::move(readOnlyFile_);
    readOnlyFile_.clear();
    journal_ = std::make_unique<StoreJournal>(file_);
    const StoreJournal::Backlog backlog = journal_->Open(fileLastChange, committed);
    std::vector<StoreWriter::Change> changes;
    for (const StoreJournal::Change& change : backlog.changes) {
        const auto placed = values_.insert_or_assign(change.key, change.value).first;
        ++changes_;
        changes.push_back({&placed->first, change.value, change.number});
    }
    nextNumber_ = backlog.nextNumber;
    writer_ = StoreWriter::Start(file_, journal_->Path(), connection, lockDescriptor, committed, std::move(changes));
}

SqliteStore::~SqliteStore() {
    if (writer_ != nullptr) {
        const auto giveUpAt = std::chrono::steady_clock::now() + kCloseGrace;
        if (writer_->Stop(giveUpAt)) {
            // Everything journalled is committed: the next start has nothing to redo.
            if (writer_->AllCommitted()) journal_->Clear();
        } else {
            Log::Line(
                "saved progress: the disk has not finished a write in time; the game closes without waiting, "
                "and the changes not yet in " +
                QuotedPath(file_) + " wait in " + QuotedPath(journal_->Path()) + " and are saved at the next start");
            // The thread's changes point at these keys; it keeps them until it ends.
            writer_->Abandon(std::move(values_));
        }
        writer_.reset();
    }
}

std::optional<int> SqliteStore::Find(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

void SqliteStore::Write(std::string_view key, int value) {
    auto found = values_.find(key);
    // Some quantities are rewritten every frame with the value they already hold.
    if (found != values_.end() && found->second == value) return;
    ++changes_;
    if (found == values_.end()) {
        found = values_.emplace(std::string(key), value).first;
    } else {
        found->second = value;
    }
    if (ReadOnly()) {
        unjournaled_.insert(found->first);
        return;
    }
    // Once everything journalled is committed, a long journal can start afresh.
    if (journal_->Bytes() > kJournalTrimBytes && writer_->AllCommitted()) journal_->Clear();
    const StoreWriter::Change change{&found->first, value, nextNumber_++};
    const bool journalled = journal_->Append(found->first, value, change.number);
    writer_->Push(change);
    if (journalled) {
        if (!unjournaled_.empty()) {
            const auto stale = unjournaled_.find(key);
            if (stale != unjournaled_.end()) unjournaled_.erase(stale);
        }
        return;
    }
    unjournaled_.insert(found->first);
    if (!toldNotSaved_) {
        toldNotSaved_ = true;
        const int error = journal_->Error();
        const bool full = error == ENOSPC || error == EFBIG || error == EDQUOT;
        Log::Line("saved progress: a change could not be put on the disk (" +
                  std::string(full ? "the disk is full" : std::strerror(error)) +
                  "); the game keeps it and saves it as soon as the disk allows");
    }
}

bool SqliteStore::Saved(std::string_view key) const {
    const auto wanted = values_.find(key);
    if (wanted == values_.end()) return true;
    const auto pending = unjournaled_.find(key);
    if (pending == unjournaled_.end()) return true;
    if (writer_ == nullptr) {
        // Read-only: what the file held at open is what it holds.
        const auto inFile = readOnlyFile_.find(key);
        if (inFile == readOnlyFile_.end() || inFile->second != wanted->second) return false;
    } else if (!writer_->OnDisk(key, wanted->second)) {
        return false;
    }
    unjournaled_.erase(pending);
    return true;
}

bool SqliteStore::WaitUntilCommitted(std::chrono::milliseconds timeout) {
    if (ReadOnly()) return unjournaled_.empty();
    const auto giveUpAt = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        writer_->HandOver();
        if (writer_->AllCommitted()) return true;
        if (std::chrono::steady_clock::now() >= giveUpAt) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace platform
