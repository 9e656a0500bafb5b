#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The progress store's own journal beside the file (progress.db.pending): each change
// is appended with one write() call, which the kernel keeps once the call returns, so
// a change in it survives the game being killed at any point. Frame thread only.
//
// Each record carries the change's number (see SqliteStore), so that a start takes
// from it only what is newer than the file; records from before changes were
// numbered carry none, and count as newer unless a run that could not journal has
// saved to the file since.
class StoreJournal final {
public:
    // A change an earlier run left that the file does not hold yet.
    struct Change {
        std::string key;
        int value;
        std::uint64_t number;
    };
    struct Backlog {
        std::vector<Change> changes;   // each key's newest value, oldest first
        std::uint64_t nextNumber = 1;  // the number this run's first change gets
    };

    // The journal beside `file`; nothing is opened yet.
    explicit StoreJournal(const std::filesystem::path& file);
    ~StoreJournal();
    StoreJournal(const StoreJournal&) = delete;
    StoreJournal& operator=(const StoreJournal&) = delete;

    static std::filesystem::path PathBeside(const std::filesystem::path& file);

    // Opens the journal and reads it a block at a time, keeping each key's newest
    // value that is newer than the file (`fileLastChange`, `fileValues`) and stepping
    // over what cannot be read to the next record that can; then leaves it holding
    // only those, and says in the log what it found. A journal that cannot be opened,
    // read or tidied takes no changes, and this run numbers its changes so far past
    // it that all of it counts as older once one of them is in the file.
    Backlog Open(std::uint64_t fileLastChange, const std::map<std::string, int, std::less<>>& fileValues);

    // Appends one change; false when it is not in the journal (`Error` says why).
    bool Append(std::string_view key, int value, std::uint64_t number);
    // Empties it, once everything in it is in the file.
    void Clear();

    const std::filesystem::path& Path() const { return path_; }
    long long Bytes() const { return bytes_; }
    int Error() const { return error_; }  // an errno

private:
    const std::filesystem::path file_;
    const std::filesystem::path path_;
    int descriptor_ = -1;
    bool broken_ = false;
    int error_ = 0;
    long long bytes_ = 0;
    std::string record_;  // the record being written, reused
};

}  // namespace platform
