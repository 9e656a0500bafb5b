/*
 * Names a shared run by day, score and version, and writes it to a folder without replacing a file
 * already there. WriteSharedRun tries SharedRunName with rising copy numbers until one can be
 * created, then WriteAll fills it. ShareAsDownload uses the same name but touches no disk.
 */
#include "app/SharedRun.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace app {

namespace {
// Past this many shares of one run on one day, something else is wrong with the folder.
constexpr int kMostCopies = 999;

// A write may take only part of the text, so the loop goes on with the rest; on failure errno is
// left for the caller.
bool WriteAll(int file, std::string_view text) {
    while (!text.empty()) {
        const ssize_t wrote = ::write(file, text.data(), text.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}
}  // namespace

std::string SharedRunName(SharedRunDate date, int score, std::string_view version, int copy) {
    char head[64];
    // With a four-digit year and the longest int score (11 characters) this takes 43 characters,
    // so it fits.
    std::snprintf(head, sizeof head, "parry-pirate-%04d-%02d-%02d-score-%d-v", date.year, date.month, date.day, score);
    std::string name = head;
    for (const char character : version) {
        const bool plain = (character >= '0' && character <= '9') || (character >= 'a' && character <= 'z') ||
                           (character >= 'A' && character <= 'Z') || character == '.' || character == '-' ||
                           character == '_' || character == '+';
        // A slash in the version would otherwise split the name into folders: "1.2/x" becomes
        // "1.2-x".
        name += plain ? character : '-';
    }
    // The first copy has no suffix; the second ends in "-2.rec".
    if (copy > 1) name += "-" + std::to_string(copy);
    return name + ".rec";
}

SharedDownload ShareAsDownload(SharedRunDate date, int score, std::string_view version) {
    SharedDownload download;
    download.name = SharedRunName(date, score, version);
    download.note = "Downloaded as\n" + download.name;
    return download;
}

SharedRunDate Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return {};
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 give January 2024.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool WriteSharedRun(const std::filesystem::path& folder, std::string_view text, SharedRunDate date, int score,
                    std::string_view version, std::filesystem::path& written, std::string& error) {
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (failure) {
        error = "cannot make the folder " + folder.string() + ": " + failure.message();
        return false;
    }
    for (int copy = 1; copy <= kMostCopies; ++copy) {
        const std::filesystem::path path = folder / SharedRunName(date, score, version, copy);
        // O_EXCL: the name is taken only if nothing, not even a link, is there.
        const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // Only a taken name moves on to the next copy; other errors end the attempt at once.
        if (file < 0 && errno == EEXIST) continue;
        if (file < 0) {
            error = "cannot write " + path.string() + ": " + std::strerror(errno);
            return false;
        }
        const bool whole = WriteAll(file, text);
        // Saved here because close may overwrite errno.
        const int writeError = errno;
        // Closing comes first in the test so the file is closed even after a short write, and a
        // failure reported only by close counts too.
        if (::close(file) != 0 || !whole) {
            error = "cannot write " + path.string() + ": " + std::strerror(whole ? errno : writeError);
            // No partial recording is meant to stay behind; an error in removing it is not
            // reported.
            std::filesystem::remove(path, failure);
            return false;
        }
        written = path;
        return true;
    }
    error = "the folder " + folder.string() + " already holds " + std::to_string(kMostCopies) +
            " shares of this score today";
    return false;
}

}  // namespace app
