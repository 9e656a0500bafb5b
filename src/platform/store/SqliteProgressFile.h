#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

struct sqlite3;

namespace platform {

// The progress file as a start finds it, opened and judged: the player's values, and
// for writing the connection with the lock that makes this copy the one that writes.
struct ProgressFile {
    std::filesystem::path path;  // absolute
    std::map<std::string, int, std::less<>> values;
    sqlite3* connection = nullptr;  // none when the file may only be read
    int lockDescriptor = -1;
    // The number of the last change the file holds (see SqliteStore), 0 for none: a
    // file made before changes were numbered, or a fresh one.
    std::uint64_t lastChange = 0;

    // Change numbers stay far below where they could wrap; a larger one is damage.
    static constexpr std::uint64_t kLargestChangeNumber = std::uint64_t{1} << 62;

    // The statements a commit runs: a value, and the number of the last change, kept
    // beside the progress table so that no key of the player's can meet it.
    static constexpr const char* kUpsertValue =
        "INSERT INTO progress (key, value) VALUES (?1, ?2) "
        "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
    static constexpr const char* kCreateMarkTable =
        "CREATE TABLE IF NOT EXISTS journal_mark (id INTEGER PRIMARY KEY CHECK (id = 1), "
        "last_change INTEGER NOT NULL)";
    static constexpr const char* kUpsertMark =
        "INSERT INTO journal_mark (id, last_change) VALUES (1, ?1) "
        "ON CONFLICT (id) DO UPDATE SET last_change = excluded.last_change";

    // Opens the progress file, creating it (readable by its owner only) when missing.
    // A file that is damaged or is not a progress file (some other program's
    // database) is moved aside beside it, never deleted or overwritten, and a fresh
    // one takes its place; the log says where it went. A file that can be read but
    // not written (read-only, immutable, a read-only folder, another copy running) is
    // opened read-only: the player's progress shows, and the log says that new
    // progress will not be saved and what to do. Gives nothing, and logs why in plain
    // words, when the file cannot be read at all (no permission, another user's file,
    // a link to a missing file); the file is then left exactly where and as it is.
    static std::optional<ProgressFile> Open(const std::filesystem::path& file);
};

// A path as the log shows it.
std::string QuotedPath(const std::filesystem::path& path);

// What an SQLite result means, in a player's words rather than the database's.
std::string PlainWords(int result);

}  // namespace platform
