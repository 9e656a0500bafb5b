/*
 * Stores recordings as numbered files in one folder and finds the newest again. The folder itself
 * is the only index: Save and Newest both list it afresh through Kept, which orders files by the
 * number in their names, not by file time. Files whose names do not fit the pattern are neither
 * counted nor deleted.
 */
#include "app/RunArchive.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

#include "app/Recorder.h"

namespace app {

namespace {
constexpr char kPrefix[] = "run-";
constexpr char kSuffix[] = ".rec";
constexpr int kDigits = 6;

// The number in a kept recording's name, or 0 for any other file.
unsigned long Number(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    const std::size_t prefix = sizeof kPrefix - 1;
    const std::size_t suffix = sizeof kSuffix - 1;
    // A fitting name has exactly 4 + 6 + 4 = 14 characters, as in run-000012.rec.
    if (name.size() != prefix + kDigits + suffix || name.compare(0, prefix, kPrefix) != 0 ||
        name.compare(name.size() - suffix, suffix, kSuffix) != 0) {
        return 0;
    }
    unsigned long number = 0;
    const char* digits = name.data() + prefix;
    const auto result = std::from_chars(digits, digits + kDigits, number);
    // from_chars stops quietly at the first non-digit, so the end pointer is checked too;
    // otherwise run-12x456.rec would pass as 12.
    return result.ec == std::errc{} && result.ptr == digits + kDigits ? number : 0;
}

// Sorted by number, lowest first. A folder that cannot be listed ends the loop through the error
// code instead of an exception.
std::vector<std::pair<unsigned long, std::filesystem::path>> Kept(const std::filesystem::path& folder) {
    std::vector<std::pair<unsigned long, std::filesystem::path>> kept;
    std::error_code failure;
    for (std::filesystem::directory_iterator entry(folder, failure), end; !failure && entry != end;
         entry.increment(failure)) {
        if (const unsigned long number = Number(entry->path()); number > 0) kept.emplace_back(number, entry->path());
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}
}  // namespace

bool RunArchive::Save(const std::string& text, std::string& error) {
    std::error_code failure;
    std::filesystem::create_directories(folder_, failure);
    if (failure) {
        error = "cannot make the folder " + folder_.string() + ": " + failure.message();
        return false;
    }
    auto kept = Kept(folder_);
    // Counts on from the highest number, not from how many files there are: with 5 to 14 kept, the
    // next is 15.
    const unsigned long next = kept.empty() ? 1 : kept.back().first + 1;
    char name[32];
    std::snprintf(name, sizeof name, "%s%0*lu%s", kPrefix, kDigits, next % 1000000, kSuffix);
    const std::filesystem::path file = folder_ / name;
    if (!WriteRecordingFile(file.string(), text, error)) return false;
    kept.emplace_back(next, file);
    // Trimming waits until the new file is written, so a failed save costs no older recording.
    while (kept.size() > static_cast<std::size_t>(kKept)) {
        std::filesystem::remove(kept.front().second, failure);
        kept.erase(kept.begin());
    }
    return true;
}

std::optional<std::filesystem::path> RunArchive::Newest() const {
    const auto kept = Kept(folder_);
    if (kept.empty()) return std::nullopt;
    return kept.back().second;
}

}  // namespace app
