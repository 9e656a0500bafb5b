/*
 * Keeps recordings as numbered files in one folder and drops the lowest numbers beyond the limit.
 * Save posts a job that runs Keep and then Prune on the worker, and Newest waits a limited time
 * for such jobs before it lists the folder. No index is held in memory: the numbers are read back
 * from the file names, so files of earlier sessions count as well.
 */
#include "app/RunArchive.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "app/Recorder.h"
#include "platform/Log.h"

namespace app {

namespace {
constexpr char kPrefix[] = "run-";
constexpr char kSuffix[] = ".rec";
// Numbers are written with at least this many digits, and more once they need them.
constexpr std::size_t kLeastDigits = 6;
// Any 19-digit number fits in 64 bits, so neither parsing one nor adding one to it can overflow.
constexpr std::size_t kMostDigits = 19;

// The number in a kept recording's name; nothing for any other file.
std::optional<std::uint64_t> Number(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    const std::size_t prefix = sizeof kPrefix - 1;
    const std::size_t suffix = sizeof kSuffix - 1;
    if (name.size() < prefix + kLeastDigits + suffix || name.size() > prefix + kMostDigits + suffix ||
        name.compare(0, prefix, kPrefix) != 0 || name.compare(name.size() - suffix, suffix, kSuffix) != 0) {
        return std::nullopt;
    }
    std::uint64_t number = 0;
    const char* digits = name.data() + prefix;
    const char* end = name.data() + name.size() - suffix;
    const auto result = std::from_chars(digits, end, number);
    // Stopping short of the suffix means something other than a digit, as in run-0000x1.rec, so
    // the file is neither counted nor pruned.
    if (result.ec != std::errc{} || result.ptr != end) return std::nullopt;
    return number;
}

std::string Name(std::uint64_t number) {
    char name[48];
    std::snprintf(name, sizeof name, "%s%0*llu%s", kPrefix, static_cast<int>(kLeastDigits),
                  static_cast<unsigned long long>(number), kSuffix);
    return name;
}

// The kept recordings, oldest first.
std::vector<std::pair<std::uint64_t, std::filesystem::path>> Kept(const std::filesystem::path& folder) {
    std::vector<std::pair<std::uint64_t, std::filesystem::path>> kept;
    std::error_code failure;
    for (std::filesystem::directory_iterator entry(folder, failure), end; !failure && entry != end;
         entry.increment(failure)) {
        if (const auto number = Number(entry->path())) kept.emplace_back(*number, entry->path());
    }
    // Ordered by number, not by name: as text, run-1000000.rec would come before run-999999.rec.
    std::sort(kept.begin(), kept.end());
    return kept;
}

void RemoveFromDisk(const std::filesystem::path& file, std::error_code& failure) {
    std::filesystem::remove(file, failure);
}
}  // namespace

RunArchive::RunArchive(std::filesystem::path folder, Remover remover)
    : folder_(std::move(folder)), remover_(remover ? std::move(remover) : Remover(RemoveFromDisk)) {}

void RunArchive::Save(std::string text) {
    worker_.Post([this, text = std::move(text)] {
        // Writing comes first, so that the prune counts the new file.
        Keep(text);
        Prune();
    });
}

void RunArchive::Keep(const std::string& text) {
    std::error_code failure;
    std::filesystem::create_directories(folder_, failure);
    std::string error;
    if (failure) {
        error = "cannot make the folder " + folder_.string() + ": " + failure.message();
    } else {
        const auto kept = Kept(folder_);
        // One past the highest number, not the count: with 3 to 12 kept, the next is 13.
        const std::uint64_t next = kept.empty() ? 1 : kept.back().first + 1;
        if (WriteRecordingFile((folder_ / Name(next)).string(), text, error)) return;
    }
    platform::Log::Line("this run's recording was not kept: " + error);
}

void RunArchive::Prune() {
    const auto kept = Kept(folder_);
    // Adding to the index, rather than subtracting from the size, avoids an unsigned wrap when
    // fewer than ten are kept. With 11 kept, only index 0 passes, as 0 + 10 is below 11.
    for (std::size_t index = 0; index + kKept < kept.size(); ++index) {
        // Closing the game does not wait for a long prune; the next save goes on with it.
        if (worker_.closing()) return;
        std::error_code ignored;
        // A file that could not be removed stays in the folder, where the next prune finds it
        // again.
        remover_(kept[index].second, ignored);
    }
}

std::optional<std::filesystem::path> RunArchive::Newest() {
    if (!worker_.Settle(kMostWaitForSaves)) {
        platform::Log::Line("the last run's recording is still being written; an older one may be shown");
    }
    const auto kept = Kept(folder_);
    if (kept.empty()) return std::nullopt;
    return kept.back().second;
}

}  // namespace app
