#include "platform/store/SqliteStoreJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/Log.h"
#include "platform/store/SqliteProgressFile.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr const char* kJournalSuffix = ".pending";
constexpr const char* kRewriteSuffix = ".new";  // the journal's tidied copy, before it replaces it
// Longer keys than any the game writes, or a command line can carry, are not
// journalled: a record claiming one is damage, read past.
constexpr std::size_t kLongestKey = 1 << 20;
// How far a run that cannot journal numbers its changes past the journal's: more than
// any run could write.
constexpr std::uint64_t kJournalEra = std::uint64_t{1} << 40;

// A change in the journal: "P" key-length ":" key "=" value "@" number "\n". Records
// written before changes were numbered end at the value.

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
        const Digits stamp = ReadDigits(bytes, end + 1, ProgressFile::kLargestChangeNumber);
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
    constexpr std::size_t kSmallestBlock = 4096;
    // Each read asks for what the journal holds beyond the bytes read so far (and one
    // more, to meet its end), up to a block: a new or short journal is read without
    // clearing and touching a whole block of memory at every start.
    struct stat status {};
    const std::size_t journalBytes =
        ::fstat(descriptor, &status) == 0 && status.st_size > 0 ? static_cast<std::size_t>(status.st_size) : 0;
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
            const std::size_t unread = journalBytes > replay.bytes ? journalBytes - replay.bytes : 0;
            const std::size_t block = std::clamp(unread + 1, kSmallestBlock, kBlock);
            buffer.resize(kept + block);
            ssize_t got = 0;
            do {
                got = ::read(descriptor, buffer.data() + kept, block);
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
    const fs::path fresh = journal.string() + kRewriteSuffix;
    const int descriptor = ::open(fresh.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        error = errno;
        return -1;
    }
    std::string bytes;
    for (const auto& [key, latest] : newer) AppendRecord(bytes, key, latest.value, latest.number);
    std::size_t sent = 0;
    error = 0;
    while (sent < bytes.size() && error == 0) {
        const ssize_t written = ::write(descriptor, bytes.data() + sent, bytes.size() - sent);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) error = errno;
        if (written == 0) error = ENOSPC;
        if (written > 0) sent += static_cast<std::size_t>(written);
    }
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

StoreJournal::StoreJournal(const fs::path& file) : file_(file), path_(PathBeside(file)) {}

StoreJournal::~StoreJournal() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

fs::path StoreJournal::PathBeside(const fs::path& file) { return file.string() + kJournalSuffix; }

StoreJournal::Backlog StoreJournal::Open(std::uint64_t fileLastChange,
                                         const std::map<std::string, int, std::less<>>& fileValues) {
    Backlog backlog;
    descriptor_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    std::uint64_t largestNumber = fileLastChange;
    if (descriptor_ < 0) {
        broken_ = true;
        error_ = errno;
        Log::Line("saved progress: " + QuotedPath(path_) + " cannot be opened (" + std::strerror(error_) +
                  "); each change is saved once it reaches the progress file");
    } else {
        Replay replay = ReadJournal(descriptor_, fileLastChange, fileValues);
        largestNumber = std::max(largestNumber, replay.largestNumber);
        if (replay.unreadableParts > 0) {
            Log::Line("saved progress: " + Count(replay.unreadableParts, "unreadable part", "unreadable parts") +
                      " of " + QuotedPath(path_) + " (" + Count(replay.unreadableBytes, "byte", "bytes") +
                      ") skipped; the changes around them are kept");
        }
        if (replay.olderThanTheFile > 0) {
            Log::Line("saved progress: dropped " + Count(replay.olderThanTheFile, "value", "values") + " in " +
                      QuotedPath(path_) + " older than what " + QuotedPath(file_) +
                      " has saved since; the file's newer values stand");
        }
        if (replay.readError != 0) {
            // What could not be read may hold newer changes: the journal is left as it
            // is, and this run numbers its changes past it.
            broken_ = true;
            error_ = replay.readError;
            Log::Line("saved progress: " + QuotedPath(path_) + " could not be read to its end (" +
                      std::strerror(error_) +
                      "); the changes read from it are kept, and each change is "
                      "saved once it reaches the progress file");
        }
        if (!replay.newer.empty()) {
            // Changes an earlier run journalled but did not commit (it was killed, or
            // the file was busy): they are the latest values, so they go in first, as
            // one commit, numbered after everything in the journal.
            for (auto& [key, latest] : replay.newer) latest.number = ++largestNumber;
            const bool one = replay.newer.size() == 1;
            Log::Line("saved progress: " + Count(replay.newer.size(), "value", "values") + " from the last run " +
                      (one ? "was" : "were") + " still in " + QuotedPath(path_) + " (the newest of " +
                      Count(replay.records, "change", "changes") + "); " + (one ? "it is" : "they are") + " saved now");
        }
        if (!broken_ && !replay.newer.empty()) {
            int error = 0;
            const int rewritten = RewriteJournal(path_, replay.newer, error);
            if (rewritten >= 0) {
                ::close(descriptor_);
                descriptor_ = rewritten;
            } else {
                broken_ = true;
                error_ = error;
                Log::Line("saved progress: " + QuotedPath(path_) + " cannot be tidied (" + std::strerror(error) +
                          "); each change is saved once it reaches the progress file");
            }
        } else if (!broken_ && replay.bytes > 0 && ::ftruncate(descriptor_, 0) != 0) {
            // Nothing in it is newer than the file, so it may stay as it is.
        }
        for (const auto& [key, latest] : replay.newer) backlog.changes.push_back({key, latest.value, latest.number});
        if (!broken_) {
            struct stat info {};
            if (::fstat(descriptor_, &info) == 0) bytes_ = static_cast<long long>(info.st_size);
        }
    }
    // A run that cannot journal saves straight to the file: its changes are numbered
    // so far past the journal's that everything in it counts as older once one of
    // them is committed.
    backlog.nextNumber = largestNumber + 1 + (broken_ ? kJournalEra : 0);
    if (broken_) {
        for (Change& change : backlog.changes) change.number += kJournalEra;
    }
    return backlog;
}

bool StoreJournal::Append(std::string_view key, int value, std::uint64_t number) {
    if (broken_) return false;
    if (key.size() > kLongestKey) {
        error_ = EMSGSIZE;
        return false;
    }
    record_.clear();
    AppendRecord(record_, key, value, number);
    ssize_t written = -1;
    do {
        written = ::write(descriptor_, record_.data(), record_.size());
    } while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(record_.size())) {
        bytes_ += written;
        return true;
    }
    error_ = written < 0 ? errno : ENOSPC;
    // A torn record is stepped over by the next start, but one cut here costs nothing.
    if (written > 0 && ::ftruncate(descriptor_, static_cast<off_t>(bytes_)) != 0) broken_ = true;
    return false;
}

void StoreJournal::Clear() {
    if (descriptor_ >= 0 && ::ftruncate(descriptor_, 0) == 0) bytes_ = 0;
}

}  // namespace platform
