#include "platform/store/SqliteStore.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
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

// The number of the last change the file holds, beside the progress table so that no
// key of the player's can meet it. Files made before changes were numbered have none.
constexpr const char* kCreateMarkTable =
    "CREATE TABLE IF NOT EXISTS journal_mark (id INTEGER PRIMARY KEY CHECK (id = 1), last_change INTEGER NOT NULL)";

constexpr const char* kMarkUpsert =
    "INSERT INTO journal_mark (id, last_change) VALUES (1, ?1) "
    "ON CONFLICT (id) DO UPDATE SET last_change = excluded.last_change";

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
// Past that, a writer that has not ended is inside one call to the disk that does not
// come back (a hung network share, a failing disk); closing leaves it behind.
constexpr std::chrono::milliseconds kStuckMargin{500};
// The journal is emptied at close, and during play whenever everything in it is
// committed and it has grown past this (hours of play): emptying a file can wait on
// the disk, and the frame thread's next append waits for that.
constexpr long long kJournalTrimBytes = 4 * 1024 * 1024;
// Changes committed in one transaction at most. The writer gives the processor up
// after each transaction, so a batch is also the longest the frame thread can be kept
// waiting when the two share a core (some 0.1 ms for this many).
constexpr std::size_t kBatch = 64;
// Longer keys than any the game writes, or a command line can carry, are not
// journalled: a record claiming one is damage, read past.
constexpr std::size_t kLongestKey = 1 << 20;
// Change numbers stay far below where they could wrap; a larger one is damage.
constexpr std::uint64_t kLargestChangeNumber = std::uint64_t{1} << 62;
// How far a run that cannot journal numbers its changes past the journal's: more than
// any run could write.
constexpr std::uint64_t kJournalEra = std::uint64_t{1} << 40;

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
    if (columns != expected) return Failure{Verdict::Damaged, "its progress table has an unknown layout", SQLITE_NOTADB};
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
constexpr const char* kJournalSuffix = ".pending";
constexpr const char* kRewriteSuffix = ".new";  // the journal's tidied copy, before it replaces it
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
            static_cast<std::uint64_t>(number) <= kLargestChangeNumber) {
            mark = static_cast<std::uint64_t>(number);
            return;
        }
        Log::Line("saved progress: the number of the last saved change (" + ColumnText(row, 0) +
                  ") is not one; every change in the journal is taken as newer than the file");
    });
}

// ---- The journal ----
//
// A change in the journal: "P" key-length ":" key "=" value "@" number "\n". Records
// written before changes were numbered end at the value; they count as newer than the
// file unless a run that could not journal has saved to it since.

struct JournalRecord {
    std::string_view key;
    int value = 0;
    std::uint64_t number = 0;  // 0: written before changes were numbered
};

void AppendRecord(std::string& out, std::string_view key, int value, std::uint64_t number) {
    char digits[24];
    out += 'P';
    out.append(digits, std::to_chars(digits, digits + sizeof digits, key.size()).ptr);
    out += ':';
    out.append(key);
    out += '=';
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    out += '@';
    out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
    out += '\n';
}

enum class Parsed {
    Whole,
    Unreadable,
    // The bytes end inside what could still be a record.
    Incomplete,
};

struct Digits {
    std::size_t end;
    std::uint64_t number = 0;
    bool tooLarge = false;
};

// The decimal number at `at`, when it is no larger than `largest`.
Digits ReadDigits(std::string_view bytes, std::size_t at, std::uint64_t largest) {
    Digits digits{at};
    // Leading zeros are read, but not for ever.
    constexpr std::size_t kMostDigits = 24;
    while (digits.end < bytes.size() && bytes[digits.end] >= '0' && bytes[digits.end] <= '9') {
        const auto digit = static_cast<std::uint64_t>(bytes[digits.end] - '0');
        if (digits.number > (largest - digit) / 10 || digits.end - at >= kMostDigits) {
            digits.tooLarge = true;
            return digits;
        }
        digits.number = digits.number * 10 + digit;
        ++digits.end;
    }
    return digits;
}

// Reads the record that starts (with its "P") at `at`; `next` is where the one after
// it starts.
Parsed ParseRecord(std::string_view bytes, std::size_t at, JournalRecord& record, std::size_t& next) {
    const std::size_t size = bytes.size();
    const Digits length = ReadDigits(bytes, at + 1, kLongestKey);
    if (length.tooLarge) return Parsed::Unreadable;
    if (length.end == size) return Parsed::Incomplete;
    if (length.end == at + 1 || bytes[length.end] != ':') return Parsed::Unreadable;
    const std::size_t keyAt = length.end + 1;
    if (size - keyAt <= length.number) return Parsed::Incomplete;
    const std::size_t equalsAt = keyAt + length.number;
    if (bytes[equalsAt] != '=') return Parsed::Unreadable;
    const bool negative = equalsAt + 1 < size && bytes[equalsAt + 1] == '-';
    const std::size_t valueAt = equalsAt + 1 + (negative ? 1 : 0);
    const Digits magnitude = ReadDigits(bytes, valueAt, negative ? 2147483648u : 2147483647u);
    if (magnitude.tooLarge) return Parsed::Unreadable;
    if (magnitude.end == size) return Parsed::Incomplete;
    if (magnitude.end == valueAt) return Parsed::Unreadable;
    std::size_t end = magnitude.end;
    std::uint64_t number = 0;
    if (bytes[end] == '@') {
        const Digits stamp = ReadDigits(bytes, end + 1, kLargestChangeNumber);
        if (stamp.tooLarge) return Parsed::Unreadable;
        if (stamp.end == size) return Parsed::Incomplete;
        if (stamp.end == end + 1 || stamp.number == 0) return Parsed::Unreadable;
        number = stamp.number;
        end = stamp.end;
    }
    if (bytes[end] != '\n') return Parsed::Unreadable;
    const auto value = static_cast<std::int64_t>(magnitude.number);
    record.key = bytes.substr(keyAt, length.number);
    record.value = static_cast<int>(negative ? -value : value);
    record.number = number;
    next = end + 1;
    return Parsed::Whole;
}

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

// The newest value of one key in the journal.
struct Newest {
    int value = 0;
    std::uint64_t number = 0;
    std::size_t order = 0;  // among the journal's records, for those without a number
};

// What a start found in the journal.
struct Replay {
    // The newest value of each key that the file does not hold yet, oldest first.
    std::vector<std::pair<std::string, Newest>> newer;
    std::size_t records = 0;
    std::size_t olderThanTheFile = 0;  // keys whose newest value the file has replaced
    std::uint64_t largestNumber = 0;
    std::size_t unreadableParts = 0;
    std::size_t unreadableBytes = 0;
    std::size_t bytes = 0;
    int readError = 0;  // an errno when the journal could not be read to its end
};

// Reads the whole journal a block at a time, keeping only the newest value of each
// key (a long journal mostly rewrites the same few), and steps over what cannot be
// read to the next record that can. `fileMark` and `fileValues` are what the file
// holds.
Replay ReadJournal(int descriptor, std::uint64_t fileMark, const std::map<std::string, int, std::less<>>& fileValues) {
    constexpr std::size_t kBlock = 1 << 20;
    Replay replay;
    std::unordered_map<std::string, Newest, KeyHash, std::equal_to<>> newest;
    auto last = newest.end();
    std::string buffer;
    std::size_t at = 0;
    bool ended = false;
    bool inUnreadable = false;
    ::lseek(descriptor, 0, SEEK_SET);
    while (!ended || at < buffer.size()) {
        if (!ended) {
            buffer.erase(0, at);
            at = 0;
            const std::size_t kept = buffer.size();
            buffer.resize(kept + kBlock);
            ssize_t got = 0;
            do {
                got = ::read(descriptor, buffer.data() + kept, kBlock);
            } while (got < 0 && errno == EINTR);
            if (got < 0) replay.readError = errno;
            buffer.resize(kept + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
            ended = got <= 0;
            replay.bytes += static_cast<std::size_t>(std::max<ssize_t>(got, 0));
        }
        const std::string_view bytes(buffer);
        while (at < bytes.size()) {
            if (bytes[at] == 'P') {
                JournalRecord record;
                std::size_t next = 0;
                const Parsed parsed = ParseRecord(bytes, at, record, next);
                if (parsed == Parsed::Whole) {
                    // Runs of one key are common (gold after each kill): it is looked up once.
                    if (last == newest.end() || last->first != record.key) last = newest.find(record.key);
                    const Newest latest{record.value, record.number, replay.records++};
                    if (last == newest.end()) {
                        last = newest.emplace(std::string(record.key), latest).first;
                    } else if (record.number >= last->second.number) {
                        last->second = latest;
                    }
                    replay.largestNumber = std::max(replay.largestNumber, record.number);
                    inUnreadable = false;
                    at = next;
                    continue;
                }
                // The rest may come with the next block; at the end it is a torn record.
                if (parsed == Parsed::Incomplete && !ended) break;
            }
            if (!inUnreadable) ++replay.unreadableParts;
            inUnreadable = true;
            const std::size_t resume = std::min(bytes.find('P', at + 1), bytes.size());
            replay.unreadableBytes += resume - at;
            at = resume;
        }
    }
    for (auto& [key, latest] : newest) {
        const bool newer = latest.number > fileMark || (latest.number == 0 && fileMark < kJournalEra);
        if (newer) {
            replay.newer.emplace_back(key, latest);
            continue;
        }
        const auto inFile = fileValues.find(key);
        if (inFile == fileValues.end() || inFile->second != latest.value) ++replay.olderThanTheFile;
    }
    std::sort(replay.newer.begin(), replay.newer.end(), [](const auto& a, const auto& b) {
        return a.second.number != b.second.number ? a.second.number < b.second.number : a.second.order < b.second.order;
    });
    return replay;
}

// Replaces the journal with one holding only `newer`: written beside it, on the disk,
// then renamed over it, so a start killed half-way leaves one journal or the other.
// Gives the new journal's descriptor, or -1 with `error` set.
int RewriteJournal(const fs::path& journal, const std::vector<std::pair<std::string, Newest>>& newer, int& error) {
    const fs::path fresh = WithSuffix(journal, kRewriteSuffix);
    const int descriptor = ::open(fresh.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        error = errno;
        return -1;
    }
    std::string bytes;
    for (const auto& [key, latest] : newer) AppendRecord(bytes, key, latest.value, latest.number);
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t written = ::write(descriptor, bytes.data() + sent, bytes.size() - sent);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        sent += static_cast<std::size_t>(written);
    }
    error = sent < bytes.size() ? (errno != 0 ? errno : ENOSPC) : 0;
    if (error == 0 && ::fdatasync(descriptor) != 0) error = errno;
    if (error == 0 && ::rename(fresh.c_str(), journal.c_str()) != 0) error = errno;
    if (error == 0) return descriptor;
    ::close(descriptor);
    ::unlink(fresh.c_str());
    return -1;
}

std::string Count(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

// The ring of changes from the frame thread and the thread that commits them: see
// SqliteStore. Shared by the store and its thread, so that a thread left behind at
// close (inside a call to the disk that does not come back) ends on its own.
class StoreWriter final {
public:
    struct Change {
        const std::string* key;  // a key of the store's values, whose nodes never move or go
        int value;
        std::uint64_t number;
    };
    using Values = std::map<std::string, int, std::less<>>;

    // Starts the thread on `connection`, which it owns with the lock from then on;
    // `committed` is what the file holds, `backlog` what an earlier run left in the
    // journal (committed first, in one transaction).
    static std::shared_ptr<StoreWriter> Start(fs::path file, fs::path journal, sqlite3* connection,
                                              int lockDescriptor, Values committed, std::vector<Change> backlog);
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // The frame thread's side.
    void Push(const Change& change);
    // Moves what waits in overflow_, then `latest`, into the ring as far as it has room.
    void HandOver(const Change* latest = nullptr);
    bool AllCommitted() const;
    bool OnDisk(std::string_view key, int value) const;
    // Lets the thread commit what it can until `giveUpAt`, then end. False when it is
    // still inside a call to the disk a while later: the store then abandons it.
    bool Stop(std::chrono::steady_clock::time_point giveUpAt);
    // Leaves the thread to end by itself, committing nothing more, with the keys its
    // changes point at.
    void Abandon(Values keys);

private:
    StoreWriter(fs::path file, fs::path journal, sqlite3* connection, int lockDescriptor, Values committed,
                std::vector<Change> backlog);
    void Loop();
    bool Commit(const Change* changes, std::size_t count, int& failure);
    bool AllInTheFile(std::size_t tail) const;
    void ToldLeftForNextStart() const;

    const fs::path file_;
    const fs::path journal_;
    sqlite3* const connection_;
    const int lockDescriptor_;
    sqlite3_stmt* upsert_ = nullptr;      // the thread's
    sqlite3_stmt* markUpsert_ = nullptr;  // the thread's
    bool markTableMade_ = false;          // the thread's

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
    const std::vector<Change> backlog_;
    std::atomic<bool> backlogCommitted_;

    std::mutex waitMutex_;  // for the writer's sleep and its end
    std::condition_variable wake_;
    std::condition_variable ended_;
    std::atomic<bool> stopping_{false};
    std::chrono::steady_clock::time_point giveUpAt_;  // under waitMutex_
    bool loopEnded_ = false;                          // under waitMutex_
    std::atomic<bool> abandoned_{false};
    Values keys_;  // the store's values, once it has gone

    mutable std::mutex committedMutex_;
    Values committed_;  // what the database holds, for Saved
    std::thread thread_;
};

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
            std::uint64_t mark = 0;
            if (opened.connection != nullptr) {
                auto failure = LoadValues(opened.connection, values);
                if (!failure) failure = LoadMark(opened.connection, mark);
                if (failure) {
                    sqlite3_close(opened.connection);
                    opened = {nullptr, failure};
                }
            }
            if (opened.connection != nullptr) {
                auto store = std::unique_ptr<SqliteStore>(new SqliteStore(fullPath, std::move(values)));
                store->StartWriting(opened.connection, lock, mark);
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
        return std::unique_ptr<SqliteStore>(new SqliteStore(fullPath, {}));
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
    return std::unique_ptr<SqliteStore>(new SqliteStore(fullPath, std::move(values)));
}

SqliteStore::SqliteStore(fs::path file, Values values)
    : file_(std::move(file)), values_(std::move(values)), readOnlyFile_(values_) {}

void SqliteStore::StartWriting(sqlite3* connection, int lockDescriptor, std::uint64_t fileMark) {
    const fs::path journal = JournalOf(file_);
    const Values committed = std::move(readOnlyFile_);
    readOnlyFile_.clear();
    std::vector<StoreWriter::Change> backlog;
    journalDescriptor_ = ::open(journal.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    std::uint64_t largestNumber = fileMark;
    if (journalDescriptor_ < 0) {
        journalBroken_ = true;
        journalError_ = errno;
        Log::Line("saved progress: " + Quoted(journal) + " cannot be opened (" + std::strerror(journalError_) +
                  "); each change is saved once it reaches the progress file");
    } else {
        Replay replay = ReadJournal(journalDescriptor_, fileMark, values_);
        largestNumber = std::max(largestNumber, replay.largestNumber);
        if (replay.unreadableParts > 0) {
            Log::Line("saved progress: " + Count(replay.unreadableParts, "unreadable part", "unreadable parts") +
                      " of " + Quoted(journal) + " (" + Count(replay.unreadableBytes, "byte", "bytes") +
                      ") skipped; the changes around them are kept");
        }
        if (replay.olderThanTheFile > 0) {
            Log::Line("saved progress: dropped " + Count(replay.olderThanTheFile, "value", "values") + " in " +
                      Quoted(journal) + " older than what " + Quoted(file_) +
                      " has saved since; the file's newer values stand");
        }
        if (replay.readError != 0) {
            // What could not be read may hold newer changes: the journal is left as it
            // is, and this run numbers its changes past it.
            journalBroken_ = true;
            journalError_ = replay.readError;
            Log::Line("saved progress: " + Quoted(journal) + " could not be read to its end (" +
                      std::strerror(journalError_) + "); the changes read from it are kept, and each change is "
                      "saved once it reaches the progress file");
        }
        if (!replay.newer.empty()) {
            // Changes an earlier run journalled but did not commit (it was killed, or
            // the file was busy): they are the latest values, so they go in first, as
            // one commit, numbered after everything in the journal.
            for (auto& [key, latest] : replay.newer) latest.number = ++largestNumber;
            const bool one = replay.newer.size() == 1;
            Log::Line("saved progress: " + Count(replay.newer.size(), "value", "values") + " from the last run " +
                      (one ? "was" : "were") + " still in " + Quoted(journal) + " (the newest of " +
                      Count(replay.records, "change", "changes") + "); " + (one ? "it is" : "they are") +
                      " saved now");
        }
        if (!journalBroken_ && !replay.newer.empty()) {
            int error = 0;
            const int rewritten = RewriteJournal(journal, replay.newer, error);
            if (rewritten >= 0) {
                ::close(journalDescriptor_);
                journalDescriptor_ = rewritten;
            } else {
                journalBroken_ = true;
                journalError_ = error;
                Log::Line("saved progress: " + Quoted(journal) + " cannot be tidied (" + std::strerror(error) +
                          "); each change is saved once it reaches the progress file");
            }
        } else if (!journalBroken_ && replay.bytes > 0 && ::ftruncate(journalDescriptor_, 0) != 0) {
            // Nothing in it is newer than the file, so it may stay as it is.
        }
        for (const auto& [key, latest] : replay.newer) {
            const auto placed = values_.insert_or_assign(key, latest.value).first;
            backlog.push_back({&placed->first, latest.value, latest.number});
        }
        journalBytes_ = 0;
        if (!journalBroken_) {
            struct stat info {};
            if (::fstat(journalDescriptor_, &info) == 0) journalBytes_ = static_cast<long long>(info.st_size);
        }
    }
    // A run that cannot journal saves straight to the file: its changes are numbered
    // so far past the journal's that everything in it counts as older once one of
    // them is committed.
    nextNumber_ = largestNumber + 1 + (journalBroken_ ? kJournalEra : 0);
    if (journalBroken_ && !backlog.empty()) {
        for (StoreWriter::Change& change : backlog) change.number += kJournalEra;
    }
    writer_ = StoreWriter::Start(file_, journal, connection, lockDescriptor, committed, std::move(backlog));
}

SqliteStore::~SqliteStore() {
    if (writer_ != nullptr) {
        const auto giveUpAt = std::chrono::steady_clock::now() + kCloseGrace;
        if (writer_->Stop(giveUpAt)) {
            // Everything journalled is committed: the next start has nothing to redo.
            if (writer_->AllCommitted() && journalDescriptor_ >= 0 && ::ftruncate(journalDescriptor_, 0) != 0) {
                // The next start finds the same changes already in the file.
            }
        } else {
            Log::Line("saved progress: the disk has not answered for " +
                      std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(kCloseGrace).count()) +
                      " ms; the game closes without waiting, and the changes not yet in " + Quoted(file_) +
                      " wait in " + Quoted(JournalOf(file_)) + " and are saved at the next start");
            // The thread's changes point at these keys; it keeps them until it ends.
            writer_->Abandon(std::move(values_));
        }
        writer_.reset();
    }
    if (journalDescriptor_ >= 0) ::close(journalDescriptor_);
}

std::optional<int> SqliteStore::Find(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

bool SqliteStore::AppendToJournal(const std::string& key, int value, std::uint64_t number) {
    if (journalBroken_) return false;
    if (key.size() > kLongestKey) {
        journalError_ = EMSGSIZE;
        return false;
    }
    record_.clear();
    AppendRecord(record_, key, value, number);
    ssize_t written = -1;
    do {
        written = ::write(journalDescriptor_, record_.data(), record_.size());
    } while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(record_.size())) {
        journalBytes_ += written;
        return true;
    }
    journalError_ = written < 0 ? errno : ENOSPC;
    // A torn record is stepped over by the next start, but one cut here costs nothing.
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
    if (journalBytes_ > kJournalTrimBytes && writer_->AllCommitted() && ::ftruncate(journalDescriptor_, 0) == 0) {
        journalBytes_ = 0;
    }
    const StoreWriter::Change change{&found->first, value, nextNumber_++};
    const bool journalled = AppendToJournal(found->first, value, change.number);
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

// ---- The store's thread ----

std::shared_ptr<StoreWriter> StoreWriter::Start(fs::path file, fs::path journal, sqlite3* connection,
                                                int lockDescriptor, Values committed, std::vector<Change> backlog) {
    std::shared_ptr<StoreWriter> writer(new StoreWriter(std::move(file), std::move(journal), connection,
                                                        lockDescriptor, std::move(committed), std::move(backlog)));
    // The thread keeps the writer alive, so one left behind at close ends on its own.
    writer->thread_ = std::thread([writer] { writer->Loop(); });
    return writer;
}

StoreWriter::StoreWriter(fs::path file, fs::path journal, sqlite3* connection, int lockDescriptor, Values committed,
                         std::vector<Change> backlog)
    : file_(std::move(file)),
      journal_(std::move(journal)),
      connection_(connection),
      lockDescriptor_(lockDescriptor),
      ring_(new Change[kRingSize]),
      backlog_(std::move(backlog)),
      backlogCommitted_(backlog_.empty()),
      committed_(std::move(committed)) {}

StoreWriter::~StoreWriter() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(markUpsert_);
    // The last connection folds the log into the file as it closes.
    sqlite3_close(connection_);
    if (lockDescriptor_ >= 0) ::close(lockDescriptor_);
}

void StoreWriter::Push(const Change& change) { HandOver(&change); }

void StoreWriter::HandOver(const Change* latest) {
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

bool StoreWriter::AllCommitted() const {
    return overflow_.empty() && backlogCommitted_.load(std::memory_order_acquire) &&
           committedCount_.load(std::memory_order_acquire) == ringHead_.load(std::memory_order_relaxed);
}

bool StoreWriter::OnDisk(std::string_view key, int value) const {
    std::lock_guard<std::mutex> lock(committedMutex_);
    const auto onDisk = committed_.find(key);
    return onDisk != committed_.end() && onDisk->second == value;
}

bool StoreWriter::Stop(std::chrono::steady_clock::time_point giveUpAt) {
    // What did not fit in the ring goes in as room frees up, for a moment.
    while (!overflow_.empty() && std::chrono::steady_clock::now() < giveUpAt) {
        HandOver();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    {
        std::lock_guard<std::mutex> lock(waitMutex_);
        giveUpAt_ = giveUpAt;
        stopping_.store(true);
    }
    wake_.notify_all();
    std::unique_lock<std::mutex> lock(waitMutex_);
    // Past the time it was given, the thread is inside one call to the disk that has
    // not come back.
    if (!ended_.wait_until(lock, giveUpAt + kStuckMargin, [this] { return loopEnded_; })) return false;
    lock.unlock();
    thread_.join();
    return true;
}

void StoreWriter::Abandon(Values keys) {
    keys_ = std::move(keys);
    abandoned_.store(true);
    thread_.detach();
}

bool StoreWriter::Commit(const Change* changes, std::size_t count, int& failure) {
    failure = sqlite3_exec(connection_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (failure != SQLITE_OK) return false;
    const auto fail = [&](int result) {
        failure = result;
        if (sqlite3_get_autocommit(connection_) == 0) sqlite3_exec(connection_, "ROLLBACK", nullptr, nullptr, nullptr);
        // A mark table made in the rolled-back transaction is gone again.
        if (!markTableMade_) {
            sqlite3_finalize(markUpsert_);
            markUpsert_ = nullptr;
        }
        return false;
    };
    if (!markTableMade_) {
        const int made = sqlite3_exec(connection_, kCreateMarkTable, nullptr, nullptr, nullptr);
        if (made != SQLITE_OK) return fail(made);
    }
    for (auto [statement, sql] : {std::pair{&upsert_, kUpsert}, std::pair{&markUpsert_, kMarkUpsert}}) {
        if (*statement != nullptr) continue;
        const int prepared = sqlite3_prepare_v3(connection_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (prepared != SQLITE_OK) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
            return fail(prepared);
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const Change& change = changes[i];
        sqlite3_bind_text(upsert_, 1, change.key->data(), static_cast<int>(change.key->size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, change.value);
        const int result = sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (result != SQLITE_DONE) return fail(result);
    }
    // The changes come in the order they were numbered, the last the newest.
    sqlite3_bind_int64(markUpsert_, 1, static_cast<sqlite3_int64>(changes[count - 1].number));
    const int marked = sqlite3_step(markUpsert_);
    sqlite3_reset(markUpsert_);
    if (marked != SQLITE_DONE) return fail(marked);
    const int committed = sqlite3_exec(connection_, "COMMIT", nullptr, nullptr, nullptr);
    if (committed != SQLITE_OK) return fail(committed);
    markTableMade_ = true;
    std::lock_guard<std::mutex> lock(committedMutex_);
    for (std::size_t i = 0; i < count; ++i) committed_.insert_or_assign(*changes[i].key, changes[i].value);
    return true;
}

void StoreWriter::Loop() {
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
    const auto pastGiveUp = [this] {
        if (!stopping_.load()) return false;
        std::lock_guard<std::mutex> lock(waitMutex_);
        return Clock::now() >= giveUpAt_;
    };
    for (;;) {
        if (abandoned_.load()) break;
        // What an earlier run left goes first, whole, then the changes of this one in
        // order: what failed before, then what came since.
        const bool backlog = !backlogCommitted_.load(std::memory_order_relaxed);
        if (!backlog) {
            const std::size_t head = ringHead_.load(std::memory_order_acquire);
            while (batch.size() < kBatch && tail != head) batch.push_back(ring_[tail++ % kRingSize]);
            ringTail_.store(tail, std::memory_order_release);
        }
        if (!backlog && batch.empty()) {
            if (stopping_.load()) break;
            std::unique_lock<std::mutex> lock(waitMutex_);
            // A change signals; the time-out covers one that came just before the wait.
            wake_.wait_for(lock, kPollInterval, [this, tail] {
                return stopping_.load() || ringHead_.load(std::memory_order_acquire) != tail;
            });
            continue;
        }
        int failure = SQLITE_OK;
        const bool done = backlog ? Commit(backlog_.data(), backlog_.size(), failure)
                                  : Commit(batch.data(), batch.size(), failure);
        if (done) {
            if (backlog) {
                backlogCommitted_.store(true, std::memory_order_release);
            } else {
                committedCount_.fetch_add(batch.size(), std::memory_order_release);
                batch.clear();
            }
            if (lastFailure != SQLITE_OK && !abandoned_.load()) {
                Log::Line("saved progress: " + Quoted(file_) + " is being saved again");
            }
            lastFailure = SQLITE_OK;
            if (pastGiveUp()) {
                if (!AllInTheFile(tail)) ToldLeftForNextStart();
                break;
            }
            // A frame thread that is writing on this core gets it back now, not at the
            // end of the writer's share of it (a whole scheduler tick, 4 ms).
            std::this_thread::yield();
            continue;
        }
        if (failure != lastFailure && !abandoned_.load()) {
            Log::Line("saved progress: " + Quoted(file_) + " cannot be written just now (" + PlainWords(failure) +
                      "); the game keeps every change and saves it as soon as it can");
        }
        lastFailure = failure;
        if (pastGiveUp()) {
            ToldLeftForNextStart();
            break;
        }
        // Try again after a rest, or sooner when another change comes in.
        std::unique_lock<std::mutex> lock(waitMutex_);
        const std::size_t seen = ringHead_.load(std::memory_order_acquire);
        const bool wasStopping = stopping_.load();
        wake_.wait_for(lock, wasStopping ? std::chrono::milliseconds(50) : kRetryInterval, [this, seen, wasStopping] {
            return stopping_.load() != wasStopping || ringHead_.load(std::memory_order_acquire) != seen;
        });
    }
    {
        std::lock_guard<std::mutex> lock(waitMutex_);
        loopEnded_ = true;
    }
    ended_.notify_all();
}

bool StoreWriter::AllInTheFile(std::size_t tail) const {
    return backlogCommitted_.load() && tail == ringHead_.load(std::memory_order_acquire);
}

void StoreWriter::ToldLeftForNextStart() const {
    if (abandoned_.load()) return;
    Log::Line("saved progress: some changes are not in " + Quoted(file_) + " yet; they wait in " + Quoted(journal_) +
              " and are saved at the next start");
}

}  // namespace platform
