#include "platform/store/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/Log.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// Tells our progress files from other SQLite databases that happen to sit at the path.
constexpr int kApplicationId = 0x50617272;

constexpr const char* kCreateTable =
    "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";

constexpr const char* kUpsert =
    "INSERT INTO progress (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

// The checkpoint thread folds the log back into the file this often while writes come
// in, and sooner once the log holds this many pages (about 400 KB). Small, frequent
// checkpoints keep each of its fsyncs short; a long one makes the writer's appends to
// the log wait behind it (measured on ext4: several milliseconds at 4 MB).
constexpr std::chrono::milliseconds kCheckpointInterval{1000};
constexpr int kCheckpointPages = 100;

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

enum class Verdict {
    Sound,
    // The file is not a usable progress file; moving it aside and starting afresh helps.
    Damaged,
    // Something else is wrong (locked by another program, disk full, read-only);
    // moving the file would not help and could hide the player's progress.
    Unavailable,
};

struct Failure {
    Verdict verdict = Verdict::Unavailable;
    std::string reason;
};

Failure FromResult(sqlite3* connection, int result) {
    std::string reason = sqlite3_errstr(result);
    if (connection != nullptr) {
        const char* message = sqlite3_errmsg(connection);
        if (message != nullptr && reason != message) reason += std::string(": ") + message;
    }
    switch (result & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return {Verdict::Damaged, reason};
        default:
            return {Verdict::Unavailable, reason};
    }
}

// Runs one statement to its end; `onRow` sees each result row.
std::optional<Failure> Run(sqlite3* connection, const char* sql,
                           const std::function<void(sqlite3_stmt*)>& onRow = {}) {
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr);
    if (result == SQLITE_OK) {
        while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
            if (onRow) onRow(statement);
        }
    }
    std::optional<Failure> failure;
    if (result != SQLITE_DONE && result != SQLITE_OK) failure = FromResult(connection, result);
    sqlite3_finalize(statement);
    return failure;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text == nullptr ? std::string() : std::string(text, sqlite3_column_bytes(statement, column));
}

// Whether the open file is a sound progress file, one waiting for its table, or neither.
// Only reads, so a file found wanting is moved aside exactly as it was.
std::optional<Failure> Inspect(sqlite3* connection, bool& needsTable) {
    std::string verdict;
    if (auto failure = Run(connection, "PRAGMA quick_check(1)", [&](sqlite3_stmt* row) {
            if (verdict.empty()) verdict = ColumnText(row, 0);
        })) {
        return failure;
    }
    if (verdict != "ok") {
        // Keep the log line on one line.
        for (char& c : verdict) c = c == '\n' ? ' ' : c;
        return Failure{Verdict::Damaged, "integrity check failed: " + verdict};
    }

    int tables = 0;
    if (auto failure = Run(connection, "SELECT count(*) FROM sqlite_master WHERE type = 'table'",
                           [&](sqlite3_stmt* row) { tables = sqlite3_column_int(row, 0); })) {
        return failure;
    }
    int applicationId = 0;
    if (auto failure = Run(connection, "PRAGMA application_id",
                           [&](sqlite3_stmt* row) { applicationId = sqlite3_column_int(row, 0); })) {
        return failure;
    }
    needsTable = tables == 0 && applicationId == 0;
    if (needsTable) return std::nullopt;
    if (applicationId != kApplicationId) {
        return Failure{Verdict::Damaged, "it is not a progress file (another program's database)"};
    }

    std::vector<std::string> columns;
    if (auto failure = Run(connection, "PRAGMA table_info(progress)", [&](sqlite3_stmt* row) {
            columns.push_back(ColumnText(row, 1) + " " + ColumnText(row, 2) + " pk" +
                              std::to_string(sqlite3_column_int(row, 5)));
        })) {
        return failure;
    }
    const std::vector<std::string> expected = {"key TEXT pk1", "value INTEGER pk0"};
    if (columns != expected) return Failure{Verdict::Damaged, "its progress table has an unknown layout"};
    return std::nullopt;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

const char* const kSiblingSuffixes[] = {"-wal", "-shm", "-journal"};

fs::path WithSuffix(const fs::path& path, const char* suffix) { return fs::path(path.string() + suffix); }

bool Occupied(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

// Renames the file and its journal siblings to progress.db.damaged-YYYYMMDD-HHMMSS
// (with a counter when that name is taken). Never replaces an existing file.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& problem) {
    const std::string stem = file.string() + ".damaged-" + Timestamp();
    fs::path aside;
    for (int counter = 1;; ++counter) {
        aside = counter == 1 ? fs::path(stem) : fs::path(stem + "-" + std::to_string(counter));
        bool taken = Occupied(aside);
        for (const char* suffix : kSiblingSuffixes) taken = taken || Occupied(WithSuffix(aside, suffix));
        if (!taken) break;
    }
    std::error_code error;
    fs::rename(file, aside, error);
    if (error) {
        problem = "could not rename it to " + Quoted(aside) + ": " + error.message();
        return std::nullopt;
    }
    for (const char* suffix : kSiblingSuffixes) {
        const fs::path sibling = WithSuffix(file, suffix);
        if (!Occupied(sibling)) continue;
        fs::rename(sibling, WithSuffix(aside, suffix), error);
        if (error) {
            Log::Line("saved progress: could not move " + Quoted(sibling) + " beside " + Quoted(aside) + ": " +
                      error.message());
        }
    }
    return aside;
}

// Makes sure the file exists before SQLite opens it, so it is created owner-only
// (SQLite gives its log and index files the same permissions as the database).
std::optional<Failure> CreateOwnerOnly(const fs::path& file) {
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor >= 0) {
        ::close(descriptor);
        return std::nullopt;
    }
    if (errno == EEXIST) return std::nullopt;
    return Failure{Verdict::Unavailable, std::string("cannot create it: ") + std::strerror(errno)};
}

}  // namespace

// Folds the write-ahead log back into the database file from its own thread and its
// own connection. Passive checkpoints never take the writer's lock, so the frame
// thread's writes go on while one runs; the fsyncs they need happen here too.
class SqliteStore::Checkpointer final {
public:
    static std::unique_ptr<Checkpointer> Start(const fs::path& file) {
        sqlite3* connection = nullptr;
        const int result = sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                           nullptr);
        if (result != SQLITE_OK) {
            Log::Line("saved progress: the checkpoint connection to " + Quoted(file) +
                      " failed: " + FromResult(connection, result).reason);
            sqlite3_close(connection);
            return nullptr;
        }
        // A checkpoint under NORMAL syncs the log before copying it and the file after,
        // so what it folds in survives a power cut as well.
        Run(connection, "PRAGMA synchronous = NORMAL");
        return std::unique_ptr<Checkpointer>(new Checkpointer(file, connection));
    }

    ~Checkpointer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
        sqlite3_close(connection_);
    }

    // Called on the writer's thread after each commit with the log's size in pages.
    void Committed(int walPages) {
        dirty_.store(true, std::memory_order_relaxed);
        if (walPages < kCheckpointPages || urged_.exchange(true, std::memory_order_relaxed)) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            urgent_ = true;
        }
        wake_.notify_one();
    }

private:
    Checkpointer(fs::path file, sqlite3* connection) : file_(std::move(file)), connection_(connection) {
        thread_ = std::thread([this] { Loop(); });
    }

    void Loop() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stopping_) {
            wake_.wait_for(lock, kCheckpointInterval, [this] { return stopping_ || urgent_; });
            if (stopping_) break;
            urgent_ = false;
            if (!dirty_.exchange(false, std::memory_order_relaxed)) continue;
            lock.unlock();
            Checkpoint();
            lock.lock();
        }
    }

    void Checkpoint() {
        int logPages = 0;
        int foldedPages = 0;
        const int result =
            sqlite3_wal_checkpoint_v2(connection_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &foldedPages);
        // Let the next large log ask again; if this pass could not fold everything in
        // (a reader was in the way), the next commit will.
        urged_.store(false, std::memory_order_relaxed);
        if (result == SQLITE_OK || result == SQLITE_BUSY) {
            failing_ = false;
            return;
        }
        if (!failing_) {
            Log::Line("saved progress: checkpoint of " + Quoted(file_) +
                      " failed (writes still go to its log): " + FromResult(connection_, result).reason);
        }
        failing_ = true;
    }

    fs::path file_;
    sqlite3* connection_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool urgent_ = false;
    std::atomic<bool> dirty_{true};
    std::atomic<bool> urged_{false};
    bool failing_ = false;
    std::thread thread_;
};

namespace {

struct Opened {
    sqlite3* connection = nullptr;
    std::optional<Failure> failure;
};

Opened Fail(sqlite3* connection, Failure failure) {
    sqlite3_close(connection);
    return {nullptr, std::move(failure)};
}

// Opens and checks the file, and readies a sound one for writing.
Opened OpenChecked(const fs::path& file) {
    if (auto failure = CreateOwnerOnly(file)) return {nullptr, failure};

    sqlite3* connection = nullptr;
    // No SQLITE_OPEN_CREATE: the file was made above with the right permissions.
    const int result =
        sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (result != SQLITE_OK) return Fail(connection, FromResult(connection, result));
    // Until the file has passed its checks, closing must leave any log of it alone.
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Another copy of the game may hold a lock for a moment.
    sqlite3_busy_timeout(connection, 2000);
    if (sqlite3_db_readonly(connection, "main") == 1) {
        return Fail(connection, {Verdict::Unavailable, "the file is read-only"});
    }

    bool needsTable = false;
    if (auto failure = Inspect(connection, needsTable)) return Fail(connection, *failure);

    std::string journalMode;
    if (auto failure = Run(connection, "PRAGMA journal_mode = WAL",
                           [&](sqlite3_stmt* row) { journalMode = ColumnText(row, 0); })) {
        return Fail(connection, *failure);
    }
    if (journalMode != "wal") {
        return Fail(connection, {Verdict::Unavailable, "the write-ahead log could not be switched on"});
    }
    if (needsTable) {
        if (auto failure = Run(connection, kCreateTable)) return Fail(connection, *failure);
        if (auto failure = Run(connection, ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str())) {
            return Fail(connection, *failure);
        }
    }
    // Durability: with the write-ahead log, NORMAL makes each commit a write() into the
    // log, which the kernel keeps once the call returns, so a write survives the game
    // being killed or crashing at any point. It does not fsync each commit, so a power
    // cut may lose the last moments of progress (never the file's consistency). FULL
    // would fsync every commit, costing milliseconds a frame cannot spare.
    if (auto failure = Run(connection, "PRAGMA synchronous = NORMAL")) return Fail(connection, *failure);
    // Checkpoints belong to the background thread; automatic ones would run inside
    // whichever write happened to cross the threshold.
    if (auto failure = Run(connection, "PRAGMA wal_autocheckpoint = 0")) return Fail(connection, *failure);
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {connection, std::nullopt};
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const fs::path& file) {
    std::error_code error;
    const fs::path fullPath = fs::absolute(file, error).lexically_normal();
    for (bool firstAttempt : {true, false}) {
        Opened opened = OpenChecked(fullPath);
        if (opened.connection != nullptr) {
            auto store = std::unique_ptr<SqliteStore>(new SqliteStore(fullPath, opened.connection));
            if (store->upsert_ != nullptr) return store;
            return nullptr;
        }
        const Failure& failure = *opened.failure;
        if (failure.verdict != Verdict::Damaged || !firstAttempt) {
            Log::Line("saved progress: cannot use " + Quoted(fullPath) + ": " + failure.reason);
            return nullptr;
        }
        std::string problem;
        const auto aside = MoveAside(fullPath, problem);
        if (!aside) {
            Log::Line("saved progress: " + Quoted(fullPath) + " is damaged (" + failure.reason +
                      ") and could not be moved aside: " + problem);
            return nullptr;
        }
        Log::Line("saved progress: " + Quoted(fullPath) + " could not be read (" + failure.reason +
                  "); it was moved, untouched, to " + Quoted(*aside) + " and play goes on with fresh progress");
    }
    return nullptr;
}

SqliteStore::SqliteStore(fs::path file, sqlite3* connection) : file_(std::move(file)), connection_(connection) {
    sqlite3_stmt* select = nullptr;
    int result = sqlite3_prepare_v2(connection_, "SELECT key, value FROM progress", -1, &select, nullptr);
    if (result == SQLITE_OK) {
        while ((result = sqlite3_step(select)) == SQLITE_ROW) {
            // Values are taken as stored; the game only ever writes 32-bit ones.
            values_[ColumnText(select, 0)] = static_cast<int>(sqlite3_column_int64(select, 1));
        }
    }
    sqlite3_finalize(select);
    if (result == SQLITE_DONE) {
        result = sqlite3_prepare_v3(connection_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    }
    if (result != SQLITE_OK && result != SQLITE_DONE) {
        Log::Line("saved progress: cannot read " + Quoted(file_) + ": " + FromResult(connection_, result).reason);
        sqlite3_finalize(upsert_);
        upsert_ = nullptr;
        return;
    }
    checkpointer_ = Checkpointer::Start(file_);
    if (checkpointer_) {
        sqlite3_wal_hook(connection_, &SqliteStore::OnWalCommit, this);
    } else {
        // Without the thread the log must still be folded in now and then.
        sqlite3_wal_autocheckpoint(connection_, kCheckpointPages);
    }
}

SqliteStore::~SqliteStore() {
    // The checkpoint thread goes first, so the game's connection is the last one and
    // folds the log into the file as it closes.
    checkpointer_.reset();
    sqlite3_finalize(upsert_);
    sqlite3_close(connection_);
}

int SqliteStore::OnWalCommit(void* self, sqlite3*, const char*, int walPages) {
    static_cast<SqliteStore*>(self)->checkpointer_->Committed(walPages);
    return SQLITE_OK;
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

    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, value);
    const int result = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);

    if (result != SQLITE_DONE) {
        if (!writesFailing_) {
            Log::Line("saved progress: writing \"" + std::string(key) + "\" to " + Quoted(file_) +
                      " failed, progress from now on may not be saved: " + FromResult(connection_, result).reason);
        }
        writesFailing_ = true;
    } else if (writesFailing_) {
        Log::Line("saved progress: writes to " + Quoted(file_) + " work again");
        writesFailing_ = false;
    }
    // The game goes on with the value either way.
    if (found != values_.end()) {
        found->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
}

}  // namespace platform
