#include "platform/store/SqliteStore.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>
#include <optional>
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

// The writer folds the write-ahead log back into the file once it holds this many
// pages (about 400 KB); small, frequent checkpoints keep each of its fsyncs short.
constexpr int kCheckpointPages = 100;
// How long the writer waits for another program to let go of the file before it
// tries again, and how long it rests after a failed commit.
constexpr int kBusyTimeoutMs = 100;
constexpr std::chrono::milliseconds kRetryInterval{250};
// How often an idle writer looks for changes whose signal it missed.
constexpr std::chrono::milliseconds kPollInterval{50};
// At close, how long the writer keeps trying before it leaves what is left to the
// journal (the next start commits it).
constexpr std::chrono::milliseconds kCloseGrace{1500};
// The journal is emptied at close, and during play whenever everything in it is
// committed and it has grown past this (hours of play): emptying a file can wait on
// the disk, and the frame thread's next append waits for that.
constexpr long long kJournalTrimBytes = 4 * 1024 * 1024;
// Changes committed in one transaction at most. The writer gives the processor up
// after each transaction, so a batch is also the longest the frame thread can be kept
// waiting when the two share a core (some 0.1 ms for this many).
constexpr std::size_t kBatch = 64;

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

enum class Verdict {
    // The file is not a usable progress file; moving it aside and starting afresh helps.
    Damaged,
    // Something else is wrong (locked by another program, disk full, read-only);
    // moving the file would not help and could hide the player's progress.
    Unavailable,
};

struct Failure {
    Verdict verdict = Verdict::Unavailable;
    std::string reason;  // in a player's words
    int code = SQLITE_ERROR;
};

// What went wrong, in a player's words rather than the database's.
std::string PlainWords(int result) {
    switch (result & 0xff) {
        case SQLITE_FULL: return "the disk is full";
        case SQLITE_READONLY: return "the file or its folder cannot be written";
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "another program is using the file";
        case SQLITE_IOERR: return "the disk reported an error reading or writing it";
        case SQLITE_CANTOPEN: return "the file cannot be opened";
        case SQLITE_PERM:
        case SQLITE_AUTH: return "permission was refused";
        case SQLITE_NOMEM: return "the computer ran out of memory";
        case SQLITE_CORRUPT: return "the file is damaged";
        case SQLITE_NOTADB: return "it is not a progress file";
        default: return "an unexpected problem (code " + std::to_string(result) + ")";
    }
}

// Only the database itself saying the file is broken or foreign counts as damage;
// failing to open or write it (permissions, locks, a full disk) never does.
Failure FromResult(int result) {
    const int primary = result & 0xff;
    const Verdict verdict = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Verdict::Damaged
                                                                                : Verdict::Unavailable;
    return {verdict, PlainWords(result), result};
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
    if (result != SQLITE_DONE && result != SQLITE_OK) failure = FromResult(result);
    sqlite3_finalize(statement);
    return failure;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text == nullptr ? std::string() : std::string(text, sqlite3_column_bytes(statement, column));
}

// Whether the open file is a sound progress file, one waiting for its table, one
// whose table was made without the stamp (an earlier version killed between the
// two), or neither. Only reads, so a file found wanting is moved aside exactly as it
// was.
std::optional<Failure> Inspect(sqlite3* connection, bool& needsTable, bool& needsStamp) {
    std::string verdict;
    // The full check: the quick one misses keys out of order, under which a write
    // lands beside the old value instead of replacing it. A progress file is small.
    if (auto failure = Run(connection, "PRAGMA integrity_check(1)", [&](sqlite3_stmt* row) {
            if (verdict.empty()) verdict = ColumnText(row, 0);
        })) {
        return failure;
    }
    if (verdict != "ok") return Failure{Verdict::Damaged, "it is damaged", SQLITE_CORRUPT};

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
    needsStamp = tables == 1 && applicationId == 0;
    if (applicationId != kApplicationId && !needsStamp) {
        return Failure{Verdict::Damaged, "it is not a progress file (another program's database)", SQLITE_NOTADB};
    }

    std::vector<std::string> columns;
    if (auto failure = Run(connection, "PRAGMA table_info(progress)", [&](sqlite3_stmt* row) {
            columns.push_back(ColumnText(row, 1) + " " + ColumnText(row, 2) + " pk" +
                              std::to_string(sqlite3_column_int(row, 5)));
        })) {
        return failure;
    }
    const std::vector<std::string> expected = {"key TEXT pk1", "value INTEGER pk0"};
    if (columns != expected) return Failure{Verdict::Damaged, "its progress table has an unknown layout", SQLITE_NOTADB};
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
constexpr const char* kJournalSuffix = ".pending";
constexpr const char* kLockSuffix = ".lock";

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
    return Failure{Verdict::Unavailable,
                   errno == ENOSPC ? "the disk is full" : std::string("it cannot be created: ") + std::strerror(errno)};
}


struct Opened {
    sqlite3* connection = nullptr;
    std::optional<Failure> failure;
};

Opened Fail(sqlite3* connection, Failure failure) {
    sqlite3_close(connection);
    return {nullptr, std::move(failure)};
}

// Runs several statements; a failure rolls back whatever transaction they opened.
std::optional<Failure> RunAll(sqlite3* connection, const std::string& sql) {
    const int result = sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr);
    if (result == SQLITE_OK) return std::nullopt;
    if (sqlite3_get_autocommit(connection) == 0) sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
    return FromResult(result);
}

// Opens and checks the file, and readies a sound one for writing. A fresh file gets
// its table and its stamp in one transaction, so a start killed half-way leaves an
// empty file or a whole progress file, never one the next start takes for another
// program's.
Opened OpenForWriting(const fs::path& file) {
    if (auto failure = CreateOwnerOnly(file)) return {nullptr, failure};

    sqlite3* connection = nullptr;
    // No SQLITE_OPEN_CREATE: the file was made above with the right permissions.
    const int result =
        sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (result != SQLITE_OK) return Fail(connection, FromResult(result));
    // Until the file has passed its checks, closing must leave any log of it alone.
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(connection, kBusyTimeoutMs);
    if (sqlite3_db_readonly(connection, "main") == 1) return Fail(connection, FromResult(SQLITE_READONLY));

    bool needsTable = false;
    bool needsStamp = false;
    if (auto failure = Inspect(connection, needsTable, needsStamp)) return Fail(connection, *failure);

    // Durability: with the write-ahead log, NORMAL makes each commit a write() into the
    // log, which the kernel keeps once the call returns, so a commit survives the game
    // being killed or crashing at any point. It does not fsync each commit, so a power
    // cut may lose the last moments of progress (never the file's consistency). A new
    // file's table is made so too: a power cut that loses it leaves an empty file,
    // which the next start fills in again.
    if (auto failure = Run(connection, "PRAGMA synchronous = NORMAL")) return Fail(connection, *failure);
    std::string journalMode;
    if (auto failure = Run(connection, "PRAGMA journal_mode = WAL",
                           [&](sqlite3_stmt* row) { journalMode = ColumnText(row, 0); })) {
        return Fail(connection, *failure);
    }
    if (journalMode != "wal") return Fail(connection, FromResult(SQLITE_READONLY));
    if (needsStamp) {
        const std::string stamp = "PRAGMA application_id = " + std::to_string(kApplicationId);
        if (auto failure = RunAll(connection, stamp)) return Fail(connection, *failure);
    }
    if (needsTable) {
        const std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                                   "; PRAGMA application_id = " + std::to_string(kApplicationId) + "; COMMIT";
        if (auto failure = RunAll(connection, create)) return Fail(connection, *failure);
    }
    // Checkpoints run inside the writer thread's commits, never on the frame thread.
    sqlite3_wal_autocheckpoint(connection, kCheckpointPages);
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {connection, std::nullopt};
}

// A file name as an SQLite address: the characters an address gives meaning to are
// escaped.
std::string FileAddress(const fs::path& file) {
    std::string address = "file:";
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            address += escaped;
        } else {
            address += c;
        }
    }
    return address;
}

// Opens the file only to read it. In a folder that cannot be written the database
// cannot make its shared index, so it then reads the file as it stands.
Opened OpenForReading(const fs::path& file) {
    std::optional<Failure> lastFailure;
    for (const bool asItStands : {false, true}) {
        sqlite3* connection = nullptr;
        const std::string address = FileAddress(file) + (asItStands ? "?immutable=1" : "");
        const int result = sqlite3_open_v2(address.c_str(), &connection,
                                           SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
        if (result != SQLITE_OK) {
            lastFailure = FromResult(result);
            sqlite3_close(connection);
            continue;
        }
        sqlite3_busy_timeout(connection, kBusyTimeoutMs);
        bool needsTable = false;
        bool needsStamp = false;
        if (auto failure = Inspect(connection, needsTable, needsStamp)) {
            sqlite3_close(connection);
            if (failure->verdict == Verdict::Damaged) return {nullptr, failure};
            lastFailure = failure;
            continue;
        }
        return {connection, std::nullopt};
    }
    return {nullptr, lastFailure};
}

// Loads every stored value. A value that is not a whole 32-bit number (written by
// something else, or damaged) is logged and left out, so the game reads the key's
// default rather than a number cut to fit.
std::optional<Failure> LoadValues(sqlite3* connection, std::map<std::string, int, std::less<>>& values) {
    bool hasTable = false;
    // Table names are found without regard to case, as the database itself finds them.
    if (auto failure = Run(connection,
                           "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'progress' COLLATE NOCASE",
                           [&](sqlite3_stmt* row) { hasTable = sqlite3_column_int(row, 0) > 0; })) {
        return failure;
    }
    if (!hasTable) return std::nullopt;
    return Run(connection, "SELECT key, value FROM progress", [&](sqlite3_stmt* row) {
        const std::string key = ColumnText(row, 0);
        const sqlite3_int64 number = sqlite3_column_int64(row, 1);
        if (sqlite3_column_type(row, 1) == SQLITE_INTEGER && number >= INT_MIN && number <= INT_MAX) {
            values[key] = static_cast<int>(number);
            return;
        }
        Log::Line("saved progress: the stored value of \"" + key + "\" (" + ColumnText(row, 1) +
                  ") is not a whole number from -2147483648 to 2147483647; the game reads it as that key's "
                  "default");
    });
}

// Why the file cannot even be read, when it cannot, with what the player can do.
std::optional<std::string> Unreadable(const fs::path& file, const struct stat& link) {
    struct stat target {};
    if (::stat(file.c_str(), &target) != 0) {
        const int why = errno;
        if (S_ISLNK(link.st_mode)) {
            std::error_code error;
            const fs::path to = fs::read_symlink(file, error);
            return Quoted(file) + " is a link to " + Quoted(to) + ", which " +
                   (why == ENOENT ? "does not exist" : "cannot be reached") +
                   "; put that file back, or remove the link to start afresh";
        }
        return Quoted(file) + " cannot be looked at (" + std::strerror(why) + ")";
    }
    if (S_ISDIR(target.st_mode)) return Quoted(file) + " is a folder, not a progress file; move it elsewhere";
    if (::access(file.c_str(), R_OK) != 0) {
        if (target.st_uid != ::geteuid()) {
            return Quoted(file) + " belongs to another user, perhaps from a run with sudo; run `sudo chown $USER " +
                   Quoted(file) + "` to get it back";
        }
        return Quoted(file) + " cannot be read (" + std::strerror(errno) + "); run `chmod u+rw " + Quoted(file) +
               "` to let the game use it";
    }
    return std::nullopt;
}

// Why the file can be read but not written, or nothing when it can be written.
std::string Unwritable(const fs::path& file) {
    if (::access(file.c_str(), W_OK) != 0) {
        const int why = errno;
        struct stat target {};
        ::stat(file.c_str(), &target);
        if (why == EROFS) return "the disk holding " + Quoted(file) + " is read-only";
        if (why == EPERM) {
            return Quoted(file) + " is marked unchangeable; run `sudo chattr -i " + Quoted(file) +
                   "` to let the game save again";
        }
        if (target.st_uid != ::geteuid()) {
            return Quoted(file) + " belongs to another user, perhaps from a run with sudo; run `sudo chown $USER " +
                   Quoted(file) + "` to let the game save again";
        }
        return Quoted(file) + " is read-only; run `chmod u+w " + Quoted(file) + "` to let the game save again";
    }
    const fs::path folder = file.parent_path();
    if (::access(folder.c_str(), W_OK) != 0) {
        return "the folder " + Quoted(folder) + " cannot be written; run `chmod u+w " + Quoted(folder) +
               "` to let the game save again";
    }
    return {};
}

// One copy of the game writes a progress file at a time. Gives the lock's descriptor,
// or -1 with the reason this copy must only read.
int TakeLock(const fs::path& file, std::string& readOnlyWhy) {
    const fs::path lockFile = WithSuffix(file, kLockSuffix);
    int descriptor = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    const int why = errno;
    // An existing lock file locks as well when the folder only lets it be read.
    if (descriptor < 0) descriptor = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        if (readOnlyWhy.empty()) {
            readOnlyWhy = why == ENOSPC ? std::string("the disk is full")
                                        : "the folder " + Quoted(file.parent_path()) + " cannot be written (" +
                                              std::strerror(why) + ")";
        }
        return -1;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        readOnlyWhy = "another copy of the game is already running with " + Quoted(file);
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

// A change in the journal: "P" key-length ":" key "=" value "\n".
void AppendRecord(std::string& out, std::string_view key, int value) {
    char number[16];
    out += 'P';
    out.append(number, std::to_chars(number, number + sizeof number, key.size()).ptr);
    out += ':';
    out.append(key);
    out += '=';
    out.append(number, std::to_chars(number, number + sizeof number, value).ptr);
    out += '\n';
}

// Reads one record at `at`; false at the end or at a torn or foreign record.
bool ParseRecord(std::string_view journal, std::size_t& at, std::string& key, int& value) {
    if (at >= journal.size() || journal[at] != 'P') return false;
    const char* const end = journal.data() + journal.size();
    std::size_t length = 0;
    auto parsed = std::from_chars(journal.data() + at + 1, end, length);
    if (parsed.ec != std::errc{} || parsed.ptr == end || *parsed.ptr != ':') return false;
    const std::size_t keyAt = static_cast<std::size_t>(parsed.ptr + 1 - journal.data());
    if (length > journal.size() - keyAt) return false;
    const std::size_t equalsAt = keyAt + length;
    if (equalsAt >= journal.size() || journal[equalsAt] != '=') return false;
    parsed = std::from_chars(journal.data() + equalsAt + 1, end, value);
    if (parsed.ec != std::errc{} || parsed.ptr == end || *parsed.ptr != '\n') return false;
    key.assign(journal.substr(keyAt, length));
    at = static_cast<std::size_t>(parsed.ptr + 1 - journal.data());
    return true;
}

std::string ReadAll(int descriptor) {
    std::string bytes;
    char buffer[4096];
    ::lseek(descriptor, 0, SEEK_SET);
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

}  // namespace

fs::path SqliteStore::JournalOf(const fs::path& file) { return WithSuffix(file, kJournalSuffix); }

std::unique_ptr<SqliteStore> SqliteStore::Open(const fs::path& file) {
    std::error_code error;
    const fs::path fullPath = fs::absolute(file, error).lexically_normal();
    const std::string unsaved = "; the game will run, but progress will not be saved";

    struct stat link {};
    const bool exists = ::lstat(fullPath.c_str(), &link) == 0;
    if (!exists && errno != ENOENT) {
        Log::Line("saved progress: " + Quoted(fullPath) + " cannot be looked at (" + std::strerror(errno) + ")" +
                  unsaved);
        return nullptr;
    }
    if (exists) {
        if (auto why = Unreadable(fullPath, link)) {
            Log::Line("saved progress: " + *why + unsaved);
            return nullptr;
        }
    }
    std::string readOnlyWhy = exists ? Unwritable(fullPath) : std::string();
    const int lock = readOnlyWhy.empty() ? TakeLock(fullPath, readOnlyWhy) : -1;

    if (lock >= 0) {
        for (bool firstAttempt : {true, false}) {
            Opened opened = OpenForWriting(fullPath);
            Values values;
            if (opened.connection != nullptr) {
                if (auto failure = LoadValues(opened.connection, values)) {
                    sqlite3_close(opened.connection);
                    opened = {nullptr, failure};
                }
            }
            if (opened.connection != nullptr) {
                auto store = std::unique_ptr<SqliteStore>(
                    new SqliteStore(fullPath, opened.connection, std::move(values), false, lock));
                store->StartWriting();
                return store;
            }
            const Failure& failure = *opened.failure;
            if (failure.verdict != Verdict::Damaged) {
                readOnlyWhy = Quoted(fullPath) + " cannot be written (" + failure.reason + ")";
                break;
            }
            if (!firstAttempt) {
                Log::Line("saved progress: a fresh " + Quoted(fullPath) + " cannot be made (" + failure.reason + ")" +
                          unsaved);
                ::close(lock);
                return nullptr;
            }
            std::string problem;
            const auto aside = MoveAside(fullPath, problem);
            if (!aside) {
                Log::Line("saved progress: " + Quoted(fullPath) + " cannot be used (" + failure.reason +
                          ") and could not be moved aside: " + problem + unsaved);
                ::close(lock);
                return nullptr;
            }
            Log::Line("saved progress: " + Quoted(fullPath) + " could not be read (" + failure.reason +
                      "); it was moved, untouched, to " + Quoted(*aside) + " and play goes on with fresh progress");
        }
        ::close(lock);
    }

    // Read-only from here: show what is there, save nothing.
    if (!Occupied(fullPath)) {
        Log::Line("saved progress: " + readOnlyWhy + unsaved);
        return std::unique_ptr<SqliteStore>(new SqliteStore(fullPath, nullptr, {}, true, -1));
    }
    Opened opened = OpenForReading(fullPath);
    Values values;
    if (opened.connection != nullptr) {
        if (auto failure = LoadValues(opened.connection, values)) opened.failure = failure;
        sqlite3_close(opened.connection);
    }
    if (opened.failure) {
        Log::Line("saved progress: " + readOnlyWhy + ", and it cannot be read either (" + opened.failure->reason +
                  "); it is left as it is" + unsaved);
        return nullptr;
    }
    Log::Line("saved progress: " + readOnlyWhy + "; your progress is shown, but new progress will not be saved");
    return std::unique_ptr<SqliteStore>(new SqliteStore(fullPath, nullptr, std::move(values), true, -1));
}

SqliteStore::SqliteStore(fs::path file, sqlite3* connection, Values values, bool readOnly, int lockDescriptor)
    : file_(std::move(file)),
      connection_(connection),
      readOnly_(readOnly),
      lockDescriptor_(lockDescriptor),
      values_(std::move(values)),
      committed_(values_) {}

void SqliteStore::StartWriting() {
    const fs::path journal = JournalOf(file_);
    journalDescriptor_ = ::open(journal.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (journalDescriptor_ < 0) {
        journalBroken_ = true;
        Log::Line("saved progress: " + Quoted(journal) + " cannot be opened (" + std::strerror(errno) +
                  "); each change is saved once it reaches the progress file");
    } else {
        // Changes an earlier run journalled but did not commit (it was killed, or the
        // file was busy): they are the latest values, so they go in first.
        const std::string bytes = ReadAll(journalDescriptor_);
        std::size_t at = 0;
        std::string key;
        int value = 0;
        int replayed = 0;
        while (ParseRecord(bytes, at, key, value)) {
            const auto placed = values_.insert_or_assign(key, value).first;
            overflow_.push_back({&placed->first, value});
            ++replayed;
        }
        journalBytes_ = static_cast<long long>(at);
        if (at < bytes.size() && ::ftruncate(journalDescriptor_, static_cast<off_t>(at)) != 0) journalBroken_ = true;
        if (replayed > 0) {
            Log::Line("saved progress: " + std::to_string(replayed) + " changes from the last run were still in " +
                      Quoted(journal) + "; they are saved now");
        }
    }
    ring_.reset(new Change[kRingSize]);
    HandOver();
    writer_ = std::thread([this] { WriterLoop(); });
}

void SqliteStore::HandOver(const Change* latest) {
    std::size_t head = ringHead_.load(std::memory_order_relaxed);
    const std::size_t tail = ringTail_.load(std::memory_order_acquire);
    const std::size_t before = head;
    while (!overflow_.empty() && head - tail < kRingSize) {
        ring_[head++ % kRingSize] = overflow_.front();
        overflow_.pop_front();
    }
    if (latest != nullptr) {
        // Order is kept: with room left, nothing waits any more.
        if (head - tail < kRingSize) {
            ring_[head++ % kRingSize] = *latest;
        } else {
            overflow_.push_back(*latest);
        }
    }
    if (head == before) return;
    ringHead_.store(head, std::memory_order_release);
    wake_.notify_one();
}

SqliteStore::~SqliteStore() {
    if (writer_.joinable()) {
        // What did not fit in the ring goes in as room frees up, for a moment.
        const auto giveUpAt = std::chrono::steady_clock::now() + kCloseGrace;
        while (!overflow_.empty() && std::chrono::steady_clock::now() < giveUpAt) {
            HandOver();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        {
            std::lock_guard<std::mutex> lock(waitMutex_);
            stopping_.store(true);
        }
        wake_.notify_all();
        writer_.join();
        // Everything journalled is committed: the next start has nothing to redo.
        if (overflow_.empty() && committedCount_.load() == ringHead_.load() && journalDescriptor_ >= 0) {
            if (::ftruncate(journalDescriptor_, 0) != 0) {
                // The next start commits the same changes again, which does no harm.
            }
        }
    }
    if (journalDescriptor_ >= 0) ::close(journalDescriptor_);
    // The last connection folds the log into the file as it closes.
    sqlite3_close(connection_);
    if (lockDescriptor_ >= 0) ::close(lockDescriptor_);
}

std::optional<int> SqliteStore::Find(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

bool SqliteStore::AppendToJournal(const std::string& key, int value) {
    if (journalBroken_) return false;
    record_.clear();
    AppendRecord(record_, key, value);
    ssize_t written = -1;
    do {
        written = ::write(journalDescriptor_, record_.data(), record_.size());
    } while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(record_.size())) {
        journalBytes_ += written;
        return true;
    }
    journalError_ = written < 0 ? errno : ENOSPC;
    // A torn record would hide every later one from the next start.
    if (written > 0 && ::ftruncate(journalDescriptor_, static_cast<off_t>(journalBytes_)) != 0) {
        journalBroken_ = true;
    }
    return false;
}

void SqliteStore::Write(std::string_view key, int value) {
    auto found = values_.find(key);
    // Some quantities are rewritten every frame with the value they already hold.
    if (found != values_.end() && found->second == value) return;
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
    if (journalBytes_ > kJournalTrimBytes && overflow_.empty() &&
        committedCount_.load(std::memory_order_acquire) == ringHead_.load(std::memory_order_relaxed) &&
        ::ftruncate(journalDescriptor_, 0) == 0) {
        journalBytes_ = 0;
    }
    const bool journalled = AppendToJournal(found->first, value);
    const Change change{&found->first, value};
    HandOver(&change);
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
        const bool full = journalError_ == ENOSPC || journalError_ == EFBIG || journalError_ == EDQUOT;
        Log::Line("saved progress: a change could not be put on the disk (" +
                  std::string(full ? "the disk is full" : std::strerror(journalError_)) +
                  "); the game keeps it and saves it as soon as the disk allows");
    }
}

bool SqliteStore::Saved(std::string_view key) const {
    const auto wanted = values_.find(key);
    if (wanted == values_.end()) return true;
    const auto pending = unjournaled_.find(key);
    if (pending == unjournaled_.end()) return true;
    std::lock_guard<std::mutex> lock(committedMutex_);
    const auto onDisk = committed_.find(key);
    if (onDisk == committed_.end() || onDisk->second != wanted->second) return false;
    unjournaled_.erase(pending);
    return true;
}

bool SqliteStore::WaitUntilCommitted(std::chrono::milliseconds timeout) {
    if (ReadOnly()) return unjournaled_.empty();
    const auto giveUpAt = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        HandOver();
        if (overflow_.empty() && committedCount_.load(std::memory_order_acquire) == ringHead_.load()) return true;
        if (std::chrono::steady_clock::now() >= giveUpAt) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool SqliteStore::Commit(const std::vector<Change>& changes, int& failure) {
    if (upsert_ == nullptr) {
        failure = sqlite3_prepare_v3(connection_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
        if (failure != SQLITE_OK) {
            sqlite3_finalize(upsert_);
            upsert_ = nullptr;
            return false;
        }
    }
    failure = sqlite3_exec(connection_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (failure != SQLITE_OK) return false;
    for (const Change& change : changes) {
        sqlite3_bind_text(upsert_, 1, change.key->data(), static_cast<int>(change.key->size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, change.value);
        const int result = sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (result != SQLITE_DONE) {
            failure = result;
            sqlite3_exec(connection_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    failure = sqlite3_exec(connection_, "COMMIT", nullptr, nullptr, nullptr);
    if (failure == SQLITE_OK) return true;
    if (sqlite3_get_autocommit(connection_) == 0) sqlite3_exec(connection_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

void SqliteStore::WriterLoop() {
    using Clock = std::chrono::steady_clock;
    // The writer yields to everything else (the lowest priority a thread may take,
    // yet never starved, so closing never waits on a busy machine), so it takes no
    // frame's time; a game that sleeps between frames leaves it plenty, and what
    // waits is in the journal meanwhile. It shares no lock with the frame thread.
    if (::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19) != 0) {
        // Left at the game's priority: writes still never wait on it.
    }
    std::vector<Change> batch;
    batch.reserve(kBatch);
    std::size_t tail = ringTail_.load(std::memory_order_relaxed);
    int lastFailure = SQLITE_OK;
    std::optional<Clock::time_point> giveUpAt;
    for (;;) {
        // Order is kept: what failed before goes first, then what came since.
        const std::size_t head = ringHead_.load(std::memory_order_acquire);
        while (batch.size() < kBatch && tail != head) batch.push_back(ring_[tail++ % kRingSize]);
        ringTail_.store(tail, std::memory_order_release);
        if (batch.empty()) {
            if (stopping_.load()) break;
            std::unique_lock<std::mutex> lock(waitMutex_);
            // A change signals; the time-out covers one that came just before the wait.
            wake_.wait_for(lock, kPollInterval, [this, tail] {
                return stopping_.load() || ringHead_.load(std::memory_order_acquire) != tail;
            });
            continue;
        }
        int failure = SQLITE_OK;
        if (Commit(batch, failure)) {
            {
                std::lock_guard<std::mutex> lock(committedMutex_);
                for (const Change& change : batch) committed_.insert_or_assign(*change.key, change.value);
            }
            committedCount_.fetch_add(batch.size(), std::memory_order_release);
            batch.clear();
            if (lastFailure != SQLITE_OK) Log::Line("saved progress: " + Quoted(file_) + " is being saved again");
            lastFailure = SQLITE_OK;
            // A frame thread that is writing on this core gets it back now, not at the
            // end of the writer's share of it (a whole scheduler tick, 4 ms).
            std::this_thread::yield();
            continue;
        }
        if (failure != lastFailure) {
            Log::Line("saved progress: " + Quoted(file_) + " cannot be written just now (" + PlainWords(failure) +
                      "); the game keeps every change and saves it as soon as it can");
        }
        lastFailure = failure;
        if (stopping_.load()) {
            if (!giveUpAt) giveUpAt = Clock::now() + kCloseGrace;
            if (Clock::now() >= *giveUpAt) {
                Log::Line("saved progress: some changes are not in " + Quoted(file_) + " yet; they wait in " +
                          Quoted(JournalOf(file_)) + " and are saved at the next start");
                break;
            }
        }
        // Try again after a rest, or sooner when another change comes in.
        std::unique_lock<std::mutex> lock(waitMutex_);
        const std::size_t seen = ringHead_.load(std::memory_order_acquire);
        wake_.wait_for(lock, stopping_.load() ? std::chrono::milliseconds(50) : kRetryInterval,
                       [this, seen] { return ringHead_.load(std::memory_order_acquire) != seen; });
    }
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
}

}  // namespace platform
