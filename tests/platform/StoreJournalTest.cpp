#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/store/SqliteStore.h"
#include "support/NamedRows.h"
#include "support/TemporaryDirectory.h"

// What a start makes of the journal beside the progress file: it only ever adds what
// the file does not hold yet, reads past what cannot be read, keeps a long journal
// short, and closing never waits for a disk that does not answer.

namespace {

namespace fs = std::filesystem;
using platform::Log;
using platform::SqliteStore;
using testsupport::PrintTo;
using testsupport::ReadBytes;
using testsupport::TemporaryDirectory;
using testsupport::WriteBytes;
using namespace std::chrono_literals;

// A progress file as the game wrote them before its changes were numbered.
void WriteEarlierProgressFile(const fs::path& file, int gold) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    const std::string sql =
        "PRAGMA journal_mode = WAL; PRAGMA application_id = 1348563570;"
        "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
        "INSERT INTO progress VALUES ('gold', " +
        std::to_string(gold) + ")";
    ASSERT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
    sqlite3_close(other);
}

// What the file itself holds under `key`, read beside the store.
std::optional<int> InTheFile(const fs::path& file, const char* key) {
    sqlite3* reader = nullptr;
    std::optional<int> found;
    if (sqlite3_open_v2(file.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(reader, "SELECT value FROM progress WHERE key = ?1", -1, &statement, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(statement) == SQLITE_ROW) found = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(reader);
    return found;
}

// Another program holding the file's write lock while it lives.
class BusyFile final {
public:
    explicit BusyFile(const fs::path& file) {
        if (sqlite3_open(file.c_str(), &other_) != SQLITE_OK) return;
        busy_ = sqlite3_exec(other_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~BusyFile() {
        sqlite3_exec(other_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other_);
    }
    BusyFile(const BusyFile&) = delete;
    BusyFile& operator=(const BusyFile&) = delete;
    bool Busy() const { return busy_; }

private:
    sqlite3* other_ = nullptr;
    bool busy_ = false;
};

// A folder for a progress file and its journal.
class ProgressFolder : public ::testing::Test {
protected:
    const fs::path& Folder() const { return directory_.path(); }
    fs::path File() const { return directory_.path() / "progress.db"; }
    fs::path Journal() const { return SqliteStore::JournalOf(File()); }
    // A progress file saved by the game, with nothing left in its journal.
    void SaveGold(int gold) const {
        { SqliteStore::Open(File())->Write("gold", gold); }
        fs::remove(Journal());
    }

private:
    TemporaryDirectory directory_;
};

// ---- A journal never rolls the file back ----

// The file holds gold 400 and the journal a gold 500 it has not taken yet. Then,
// perhaps, one run cannot open the journal (it became another user's after a run with
// sudo: here a folder stands in its place, which even root cannot open as a file) and
// saves gold 900 straight to the file.
struct StaleCase {
    const char* name;
    bool earlierFile;           // the file and journal as the game wrote them before numbering changes
    bool runWithoutTheJournal;  // a run in between saved gold 900 without it
    int gold;                   // what the next start shows
};

const StaleCase kStale[] = {
    {"EarlierJournalAlone", true, false, 500},
    {"EarlierJournalThenARunWithoutIt", true, true, 900},
    {"JournalAlone", false, false, 500},
    {"JournalThenARunWithoutIt", false, true, 900},
};

class StaleJournalTest : public ProgressFolder, public ::testing::WithParamInterface<StaleCase> {};

TEST_P(StaleJournalTest, AddsOnlyWhatTheFileDoesNotHoldYet) {
    const StaleCase& row = GetParam();
    const fs::path file = File();
    const fs::path journal = Journal();
    if (row.earlierFile) {
        WriteEarlierProgressFile(file, 400);
        WriteBytes(journal, "P4:gold=500\n");
    } else {
        SaveGold(400);
        // A run whose change stayed in the journal: the file was busy until it closed.
        BusyFile busy(file);
        ASSERT_TRUE(busy.Busy());
        Log::Capture quiet;
        SqliteStore::Open(file)->Write("gold", 500);
    }
    ASSERT_EQ(InTheFile(file, "gold"), 400);
    ASSERT_NE(ReadBytes(journal), "");

    if (row.runWithoutTheJournal) {
        const fs::path keptAside = Folder() / "journal-kept-aside";
        fs::rename(journal, keptAside);
        fs::create_directory(journal);
        {
            Log::Capture log;
            auto store = SqliteStore::Open(file);
            ASSERT_NE(store, nullptr);
            EXPECT_TRUE(log.Contains("cannot be opened")) << ::testing::PrintToString(log.Lines());
            store->Write("gold", 900);
            ASSERT_TRUE(store->WaitUntilCommitted(10s)) << "gold 900 never reached the file";
        }
        fs::remove(journal);
        fs::rename(keptAside, journal);
    }

    Log::Capture log;
    {
        auto store = SqliteStore::Open(file);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->Find("gold"), row.gold);
        if (row.runWithoutTheJournal) {
            EXPECT_TRUE(log.Contains("older than")) << ::testing::PrintToString(log.Lines());
        }
    }
    EXPECT_EQ(SqliteStore::Open(file)->Find("gold"), row.gold) << "the next start after that";
}

INSTANTIATE_TEST_SUITE_P(Cases, StaleJournalTest, ::testing::ValuesIn(kStale), testsupport::RowName{});

// ---- A journal that cannot be opened says why ----

struct UnopenableCase {
    const char* name;
    void (*block)(const fs::path& journal);
    int error;  // what opening it meets
};

void AFolder(const fs::path& journal) { fs::create_directory(journal); }
void ALinkIntoAMissingFolder(const fs::path& journal) {
    fs::create_symlink(journal.parent_path() / "gone" / "pending", journal);
}
void ALinkToItself(const fs::path& journal) { fs::create_symlink(journal.filename(), journal); }

const UnopenableCase kUnopenable[] = {
    {"AFolder", AFolder, EISDIR},
    {"ALinkIntoAMissingFolder", ALinkIntoAMissingFolder, ENOENT},
    {"ALinkToItself", ALinkToItself, ELOOP},
};

class UnopenableJournalTest : public ProgressFolder, public ::testing::WithParamInterface<UnopenableCase> {};

TEST_P(UnopenableJournalTest, TheLogSaysWhyAChangeIsNotOnTheDiskYet) {
    const UnopenableCase& row = GetParam();
    const fs::path file = File();
    SaveGold(1);
    row.block(Journal());

    Log::Capture log;
    {
        auto store = SqliteStore::Open(file);
        ASSERT_NE(store, nullptr);
        store->Write("gold", 5);
        const std::string cause = std::string("could not be put on the disk (") + std::strerror(row.error) + ")";
        EXPECT_TRUE(log.Contains(cause)) << "no \"" << cause << "\" in " << ::testing::PrintToString(log.Lines());
        EXPECT_FALSE(log.Contains(std::strerror(0))) << ::testing::PrintToString(log.Lines());
        ASSERT_TRUE(store->WaitUntilCommitted(10s));
        EXPECT_TRUE(store->Saved("gold"));
    }
    EXPECT_EQ(SqliteStore::Open(file)->Find("gold"), 5);
}

INSTANTIATE_TEST_SUITE_P(Ways, UnopenableJournalTest, ::testing::ValuesIn(kUnopenable), testsupport::RowName{});

// ---- What cannot be read is stepped over ----

std::string Garbage() {
    std::string bytes(600, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919u + 13u) % 256u);
    return bytes;
}

struct UnreadableCase {
    const char* name;
    std::string journal;
    int gold;
    int highscore;
    const char* skipped;  // what the log says was skipped
};

const UnreadableCase kUnreadable[] = {
    {"GarbageBetweenRecords", "P4:gold=17\n" + Garbage() + "P9:highscore=40\n", 17, 40, "1 unreadable part"},
    {"ABlockOfNulBytes", "P4:gold=17\n" + std::string(4096, '\0') + "P9:highscore=40\n", 17, 40, "1 unreadable part"},
    {"AValueOutOfRange", "P4:gold=17\nP4:gold=99999999999\nP9:highscore=40\n", 17, 40, "1 unreadable part"},
    {"AKeyLongerThanTheRest", "P4:gold=17\nP999:gold=5\nP9:highscore=40\n", 17, 40, "1 unreadable part"},
    {"ANumberPastTheLargest", "P4:gold=17\nP4:gold=3@99999999999999999999\nP9:highscore=40\n", 17, 40,
     "1 unreadable part"},
    {"DamageFirstAndATornLastRecord", "\xff\xfe\nP4:gold=17\nP9:highscore=40\nP4:gold=9", 17, 40, "2 unreadable parts"},
};

class UnreadableJournalTest : public ProgressFolder, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableJournalTest, IsSkippedAndEveryRecordAfterItKept) {
    const UnreadableCase& row = GetParam();
    const fs::path file = File();
    SaveGold(1);
    WriteBytes(Journal(), row.journal);
    {
        Log::Capture log;
        auto store = SqliteStore::Open(file);
        EXPECT_EQ(store->Find("gold"), row.gold);
        EXPECT_EQ(store->Find("highscore"), row.highscore);
        EXPECT_TRUE(log.Contains(row.skipped)) << ::testing::PrintToString(log.Lines());
    }
    Log::Capture log;
    auto reopened = SqliteStore::Open(file);
    EXPECT_EQ(reopened->Find("gold"), row.gold);
    EXPECT_EQ(reopened->Find("highscore"), row.highscore);
    EXPECT_FALSE(log.Contains("unreadable")) << "the damage is still there: " << ::testing::PrintToString(log.Lines());
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnreadableJournalTest, ::testing::ValuesIn(kUnreadable), testsupport::RowName{});

// A journal the store itself wrote, with a block of zeros where the disk lost a stretch.
class JournalHoleTest : public ProgressFolder {};

TEST_F(JournalHoleTest, AJournalTheStoreWroteKeepsWhatCameAfterAHole) {
    const fs::path file = File();
    SaveGold(1);
    {
        BusyFile busy(file);
        ASSERT_TRUE(busy.Busy());
        Log::Capture quiet;
        auto store = SqliteStore::Open(file);
        store->Write("gold", 2);
        store->Write("totalsquidkilled", 3);
        store->Write("highscore", 4);
    }
    const fs::path journal = Journal();
    std::string bytes = ReadBytes(journal);
    const std::size_t squid = bytes.find("totalsquidkilled");
    ASSERT_NE(squid, std::string::npos) << bytes;
    bytes.replace(squid - 4, 12, std::string(12, '\0'));
    WriteBytes(journal, bytes);

    Log::Capture log;
    auto store = SqliteStore::Open(file);
    EXPECT_EQ(store->Find("gold"), 2);
    EXPECT_EQ(store->Find("highscore"), 4);
    EXPECT_TRUE(log.Contains("1 unreadable part")) << ::testing::PrintToString(log.Lines());
}

// ---- A long journal ----

// A journal far longer than the ring of changes, left by a run that wrote the same
// few keys over and over while the file was busy: the start keeps each key's newest
// value, commits them while nothing else is written, and leaves a journal of three
// records.
class LongJournalTest : public ProgressFolder {};

TEST_F(LongJournalTest, IsCollapsedToEachKeysNewestValueAndCommittedWithoutAnotherWrite) {
    const fs::path file = File();
    SaveGold(1);
    const char* const keys[] = {"gold", "totalskeletonkilled", "highscore"};
    constexpr int kRecords = 100000;
    std::string journal;
    for (int i = 1; i <= kRecords; ++i) {
        const std::string key = keys[i % 3];
        journal += "P" + std::to_string(key.size()) + ":" + key + "=" + std::to_string(i) + "\n";
    }
    WriteBytes(Journal(), journal);

    Log::Capture log;
    auto store = SqliteStore::Open(file);
    const int newest[] = {kRecords - kRecords % 3, kRecords - (kRecords - 1) % 3, kRecords - (kRecords - 2) % 3};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(store->Find(keys[k]), newest[k]) << keys[k];
    EXPECT_TRUE(log.Contains("3 values")) << ::testing::PrintToString(log.Lines());
    EXPECT_LT(ReadBytes(Journal()).size(), 200u) << "the journal kept more than each key's newest";

    // Nothing more is written: the store's thread commits the backlog by itself.
    const auto giveUpAt = std::chrono::steady_clock::now() + 20s;
    bool inTheFile = false;
    while (!inTheFile && std::chrono::steady_clock::now() < giveUpAt) {
        inTheFile = true;
        for (int k = 0; k < 3; ++k) inTheFile = inTheFile && InTheFile(file, keys[k]) == newest[k];
        if (!inTheFile) std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(inTheFile) << "the file did not get the journal's newest values within 20 s while nothing was written";
}

// ---- A disk that never answers ----

// A file system whose writes to the write-ahead log hang while it is stalled, as a
// hung network share or a failing disk does; the rest is the usual one. It is the
// default while it lives.
class StallingDisk final {
public:
    StallingDisk() {
        usual_ = sqlite3_vfs_find(nullptr);
        instance_ = this;
        vfs_ = *usual_;
        vfs_.iVersion = 2;
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + usual_->szOsFile;
        vfs_.zName = "stalling";
        vfs_.pAppData = nullptr;
        vfs_.pNext = nullptr;
        vfs_.xOpen = Open;
        vfs_.xDelete = [](sqlite3_vfs*, const char* name, int sync) {
            return instance_->usual_->xDelete(instance_->usual_, name, sync);
        };
        vfs_.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
            return instance_->usual_->xAccess(instance_->usual_, name, flags, out);
        };
        vfs_.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
            return instance_->usual_->xFullPathname(instance_->usual_, name, size, out);
        };
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~StallingDisk() {
        Release();
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(usual_, 1);
        instance_ = nullptr;
    }
    StallingDisk(const StallingDisk&) = delete;
    StallingDisk& operator=(const StallingDisk&) = delete;

    void Stall() {
        std::lock_guard<std::mutex> lock(mutex_);
        stalled_ = true;
    }
    void Release() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stalled_ = false;
        }
        changed_.notify_all();
    }
    bool WaitUntilAWriteHangs(std::chrono::seconds limit) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, limit, [this] { return held_ > 0; });
    }
    bool WaitUntilEveryFileIsClosed(std::chrono::seconds limit) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, limit, [this] { return openFiles_ == 0; });
    }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* usual;
        bool log;
    };

    static sqlite3_file* Usual(sqlite3_file* file) { return reinterpret_cast<File*>(file)->usual; }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* wrapped = reinterpret_cast<File*>(file);
        wrapped->usual = reinterpret_cast<sqlite3_file*>(wrapped + 1);
        wrapped->log = (flags & SQLITE_OPEN_WAL) != 0;
        const int result = instance_->usual_->xOpen(instance_->usual_, name, wrapped->usual, flags, outFlags);
        file->pMethods = wrapped->usual->pMethods == nullptr ? nullptr : &kMethods;
        if (file->pMethods != nullptr) {
            std::lock_guard<std::mutex> lock(instance_->mutex_);
            ++instance_->openFiles_;
        }
        return result;
    }

    static int Close(sqlite3_file* file) {
        const int result = Usual(file)->pMethods->xClose(Usual(file));
        {
            std::lock_guard<std::mutex> lock(instance_->mutex_);
            --instance_->openFiles_;
        }
        instance_->changed_.notify_all();
        return result;
    }

    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        if (reinterpret_cast<File*>(file)->log) {
            std::unique_lock<std::mutex> lock(instance_->mutex_);
            if (instance_->stalled_) {
                ++instance_->held_;
                instance_->changed_.notify_all();
                // Held until released; a minute at most, should a test forget to.
                instance_->changed_.wait_for(lock, 60s, [] { return !instance_->stalled_; });
                --instance_->held_;
            }
        }
        return Usual(file)->pMethods->xWrite(Usual(file), data, amount, offset);
    }

    static constexpr sqlite3_io_methods kMethods = {
        3,
        Close,
        [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
            return Usual(f)->pMethods->xRead(Usual(f), data, amount, offset);
        },
        Write,
        [](sqlite3_file* f, sqlite3_int64 size) { return Usual(f)->pMethods->xTruncate(Usual(f), size); },
        [](sqlite3_file* f, int flags) { return Usual(f)->pMethods->xSync(Usual(f), flags); },
        [](sqlite3_file* f, sqlite3_int64* size) { return Usual(f)->pMethods->xFileSize(Usual(f), size); },
        [](sqlite3_file* f, int level) { return Usual(f)->pMethods->xLock(Usual(f), level); },
        [](sqlite3_file* f, int level) { return Usual(f)->pMethods->xUnlock(Usual(f), level); },
        [](sqlite3_file* f, int* out) { return Usual(f)->pMethods->xCheckReservedLock(Usual(f), out); },
        [](sqlite3_file* f, int op, void* arg) { return Usual(f)->pMethods->xFileControl(Usual(f), op, arg); },
        [](sqlite3_file* f) { return Usual(f)->pMethods->xSectorSize(Usual(f)); },
        [](sqlite3_file* f) { return Usual(f)->pMethods->xDeviceCharacteristics(Usual(f)); },
        [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return Usual(f)->pMethods->xShmMap(Usual(f), page, size, extend, out);
        },
        [](sqlite3_file* f, int offset, int n, int flags) {
            return Usual(f)->pMethods->xShmLock(Usual(f), offset, n, flags);
        },
        [](sqlite3_file* f) { Usual(f)->pMethods->xShmBarrier(Usual(f)); },
        [](sqlite3_file* f, int deleteFlag) { return Usual(f)->pMethods->xShmUnmap(Usual(f), deleteFlag); },
        [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
            return Usual(f)->pMethods->xFetch(Usual(f), offset, amount, out);
        },
        [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
            return Usual(f)->pMethods->xUnfetch(Usual(f), offset, page);
        },
    };

    static inline StallingDisk* instance_ = nullptr;
    sqlite3_vfs* usual_ = nullptr;
    sqlite3_vfs vfs_{};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stalled_ = false;
    int held_ = 0;
    int openFiles_ = 0;
};

class StuckDiskTest : public ProgressFolder {};

TEST_F(StuckDiskTest, ClosingDoesNotWaitForAWriteTheDiskNeverFinishes) {
    const fs::path file = File();
    SaveGold(1);
    {
        StallingDisk disk;
        Log::Capture log;
        auto store = SqliteStore::Open(file);
        ASSERT_NE(store, nullptr);
        ASSERT_FALSE(store->ReadOnly());
        disk.Stall();
        store->Write("gold", 250);
        ASSERT_TRUE(disk.WaitUntilAWriteHangs(10s)) << "the store's thread never wrote to the file's log";

        auto closing = std::async(std::launch::async, [&store] { store.reset(); });
        const bool closed = closing.wait_for(30s) == std::future_status::ready;
        disk.Release();
        closing.get();
        ASSERT_TRUE(closed) << "closing waited 30 s for a write the disk never finished";
        EXPECT_TRUE(log.Contains("saved at the next start")) << ::testing::PrintToString(log.Lines());
        ASSERT_TRUE(disk.WaitUntilEveryFileIsClosed(10s)) << "the thread left behind never ended";
    }
    EXPECT_EQ(SqliteStore::Open(file)->Find("gold"), 250);
}

}  // namespace
