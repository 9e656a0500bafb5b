#include "platform/store/SqliteProgressFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/Log.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// Tells our progress files from other SQLite databases that happen to sit at the path.
constexpr int kApplicationId = 0x50617272;

constexpr const char* kCreateTable =
    "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";

// The writer folds the write-ahead log back into the file once it holds this many
// pages (about 400 KB); small, frequent checkpoints keep each of its fsyncs short.
constexpr int kCheckpointPages = 100;
// How long the writer waits for another program to let go of the file before it
// tries again.
constexpr int kBusyTimeoutMs = 100;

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

// Only the database itself saying the file is broken or foreign counts as damage;
// failing to open or write it (permissions, locks, a full disk) never does.
Failure FromResult(int result) {
    const int primary = result & 0xff;
    const Verdict verdict =
        primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Verdict::Damaged : Verdict::Unavailable;
    return {verdict, PlainWords(result), result};
}

// Runs one statement to its end; `onRow` sees each result row.
std::optional<Failure> Run(sqlite3* connection, const char* sql, const std::function<void(sqlite3_stmt*)>& onRow = {}) {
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

// The columns of one of our own tables (a name of ours, never one read from
// anywhere) as "name TYPE pkN", none when it is missing.
std::optional<Failure> Layout(sqlite3* connection, std::string_view table, std::vector<std::string>& columns) {
    columns.clear();
    const std::string pragma = "PRAGMA table_info(" + std::string(table) + ")";
    return Run(connection, pragma.c_str(), [&](sqlite3_stmt* row) {
        columns.push_back(ColumnText(row, 1) + " " + ColumnText(row, 2) + " pk" +
                          std::to_string(sqlite3_column_int(row, 5)));
    });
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
    if (auto failure = Layout(connection, "progress", columns)) return failure;
    const std::vector<std::string> expected = {"key TEXT pk1", "value INTEGER pk0"};
    if (columns != expected)
        return Failure{Verdict::Damaged, "its progress table has an unknown layout", SQLITE_NOTADB};
    // Files made before changes were numbered have no mark yet.
    if (auto failure = Layout(connection, "journal_mark", columns)) return failure;
    const std::vector<std::string> expectedMark = {"id INTEGER pk1", "last_change INTEGER pk0"};
    if (!columns.empty() && columns != expectedMark) {
        return Failure{Verdict::Damaged, "its table of saved changes has an unknown layout", SQLITE_NOTADB};
    }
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
        problem = "could not rename it to " + QuotedPath(aside) + ": " + error.message();
        return std::nullopt;
    }
    for (const char* suffix : kSiblingSuffixes) {
        const fs::path sibling = WithSuffix(file, suffix);
        if (!Occupied(sibling)) continue;
        fs::rename(sibling, WithSuffix(aside, suffix), error);
        if (error) {
            Log::Line("saved progress: could not move " + QuotedPath(sibling) + " beside " + QuotedPath(aside) + ": " +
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
    const int result = sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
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

// Whether the file has one of our own tables (a name of ours, never one read from
// anywhere). Table names are found without regard to case, as the database itself
// finds them.
std::optional<Failure> HasTable(sqlite3* connection, std::string_view table, bool& found) {
    const std::string query = "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '" +
                              std::string(table) + "' COLLATE NOCASE";
    return Run(connection, query.c_str(), [&](sqlite3_stmt* row) { found = sqlite3_column_int(row, 0) > 0; });
}

// Loads every stored value. A value that is not a whole 32-bit number (written by
// something else, or damaged) is logged and left out, so the game reads the key's
// default rather than a number cut to fit.
std::optional<Failure> LoadValues(sqlite3* connection, std::map<std::string, int, std::less<>>& values) {
    bool hasTable = false;
    if (auto failure = HasTable(connection, "progress", hasTable)) return failure;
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
            return QuotedPath(file) + " is a link to " + QuotedPath(to) + ", which " +
                   (why == ENOENT ? "does not exist" : "cannot be reached") +
                   "; put that file back, or remove the link to start afresh";
        }
        return QuotedPath(file) + " cannot be looked at (" + std::strerror(why) + ")";
    }
    if (S_ISDIR(target.st_mode)) return QuotedPath(file) + " is a folder, not a progress file; move it elsewhere";
    if (::access(file.c_str(), R_OK) != 0) {
        if (target.st_uid != ::geteuid()) {
            return QuotedPath(file) + " belongs to another user, perhaps from a run with sudo; run `sudo chown $USER " +
                   QuotedPath(file) + "` to get it back";
        }
        return QuotedPath(file) + " cannot be read (" + std::strerror(errno) + "); run `chmod u+rw " +
               QuotedPath(file) + "` to let the game use it";
    }
    return std::nullopt;
}

// Why the file can be read but not written, or nothing when it can be written.
std::string Unwritable(const fs::path& file) {
    if (::access(file.c_str(), W_OK) != 0) {
        const int why = errno;
        struct stat target {};
        ::stat(file.c_str(), &target);
        if (why == EROFS) return "the disk holding " + QuotedPath(file) + " is read-only";
        if (why == EPERM) {
            return QuotedPath(file) + " is marked unchangeable; run `sudo chattr -i " + QuotedPath(file) +
                   "` to let the game save again";
        }
        if (target.st_uid != ::geteuid()) {
            return QuotedPath(file) + " belongs to another user, perhaps from a run with sudo; run `sudo chown $USER " +
                   QuotedPath(file) + "` to let the game save again";
        }
        return QuotedPath(file) + " is read-only; run `chmod u+w " + QuotedPath(file) + "` to let the game save again";
    }
    const fs::path folder = file.parent_path();
    if (::access(folder.c_str(), W_OK) != 0) {
        return "the folder " + QuotedPath(folder) + " cannot be written; run `chmod u+w " + QuotedPath(folder) +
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
                                        : "the folder " + QuotedPath(file.parent_path()) + " cannot be written (" +
                                              std::strerror(why) + ")";
        }
        return -1;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        readOnlyWhy = "another copy of the game is already running with " + QuotedPath(file);
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

// The number of the last change the file holds, 0 when it holds none (a file made
// before changes were numbered, or a fresh one). A number that is not one is logged
// and read as 0, so the journal's changes are all taken as newer.
std::optional<Failure> LoadMark(sqlite3* connection, std::uint64_t& mark) {
    mark = 0;
    bool hasTable = false;
    if (auto failure = HasTable(connection, "journal_mark", hasTable)) return failure;
    if (!hasTable) return std::nullopt;
    return Run(connection, "SELECT last_change FROM journal_mark WHERE id = 1", [&](sqlite3_stmt* row) {
        const sqlite3_int64 number = sqlite3_column_int64(row, 0);
        if (sqlite3_column_type(row, 0) == SQLITE_INTEGER && number >= 0 &&
            static_cast<std::uint64_t>(number) <= ProgressFile::kLargestChangeNumber) {
            mark = static_cast<std::uint64_t>(number);
            return;
        }
        Log::Line("saved progress: the number of the last saved change (" + ColumnText(row, 0) +
                  ") is not one; every change in the journal is taken as newer than the file");
    });
}

}  // namespace

std::string QuotedPath(const fs::path& path) { return "\"" + path.string() + "\""; }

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

std::optional<ProgressFile> ProgressFile::Open(const fs::path& file) {
    std::error_code error;
    const fs::path fullPath = fs::absolute(file, error).lexically_normal();
    const std::string unsaved = "; the game will run, but progress will not be saved";

    struct stat link {};
    const bool exists = ::lstat(fullPath.c_str(), &link) == 0;
    if (!exists && errno != ENOENT) {
        Log::Line("saved progress: " + QuotedPath(fullPath) + " cannot be looked at (" + std::strerror(errno) + ")" +
                  unsaved);
        return std::nullopt;
    }
    if (exists) {
        if (auto why = Unreadable(fullPath, link)) {
            Log::Line("saved progress: " + *why + unsaved);
            return std::nullopt;
        }
    }
    std::string readOnlyWhy = exists ? Unwritable(fullPath) : std::string();
    const int lock = readOnlyWhy.empty() ? TakeLock(fullPath, readOnlyWhy) : -1;

    if (lock >= 0) {
        for (bool firstAttempt : {true, false}) {
            Opened opened = OpenForWriting(fullPath);
            ProgressFile found;
            found.path = fullPath;
            if (opened.connection != nullptr) {
                auto failure = LoadValues(opened.connection, found.values);
                if (!failure) failure = LoadMark(opened.connection, found.lastChange);
                if (failure) {
                    sqlite3_close(opened.connection);
                    opened = {nullptr, failure};
                }
            }
            if (opened.connection != nullptr) {
                found.connection = opened.connection;
                found.lockDescriptor = lock;
                return found;
            }
            const Failure& failure = *opened.failure;
            if (failure.verdict != Verdict::Damaged) {
                readOnlyWhy = QuotedPath(fullPath) + " cannot be written (" + failure.reason + ")";
                break;
            }
            if (!firstAttempt) {
                Log::Line("saved progress: a fresh " + QuotedPath(fullPath) + " cannot be made (" + failure.reason +
                          ")" + unsaved);
                ::close(lock);
                return std::nullopt;
            }
            std::string problem;
            const auto aside = MoveAside(fullPath, problem);
            if (!aside) {
                Log::Line("saved progress: " + QuotedPath(fullPath) + " cannot be used (" + failure.reason +
                          ") and could not be moved aside: " + problem + unsaved);
                ::close(lock);
                return std::nullopt;
            }
            Log::Line("saved progress: " + QuotedPath(fullPath) + " could not be read (" + failure.reason +
                      "); it was moved, untouched, to " + QuotedPath(*aside) + " and play goes on with fresh progress");
        }
        ::close(lock);
    }

    // Read-only from here: show what is there, save nothing.
    if (!Occupied(fullPath)) {
        Log::Line("saved progress: " + readOnlyWhy + unsaved);
        ProgressFile nothing;
        nothing.path = fullPath;
        return nothing;
    }
    Opened opened = OpenForReading(fullPath);
    ProgressFile found;
    found.path = fullPath;
    if (opened.connection != nullptr) {
        if (auto failure = LoadValues(opened.connection, found.values)) opened.failure = failure;
        sqlite3_close(opened.connection);
    }
    if (opened.failure) {
        Log::Line("saved progress: " + readOnlyWhy + ", and it cannot be read either (" + opened.failure->reason +
                  "); it is left as it is" + unsaved);
        return std::nullopt;
    }
    Log::Line("saved progress: " + readOnlyWhy + "; your progress is shown, but new progress will not be saved");
    return found;
}

}  // namespace platform
