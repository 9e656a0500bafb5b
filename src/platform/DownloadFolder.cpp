#include "platform/DownloadFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace platform {

namespace {

constexpr std::string_view kName = "XDG_DOWNLOAD_DIR=";
constexpr std::string_view kHome = "$HOME";
// A user-dirs.dirs file is a few lines; a larger one is not read.
constexpr std::size_t kMostBytes = 64 * 1024;

std::filesystem::path AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] == '\0') return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
}

std::filesystem::path HomeFolder() {
    std::filesystem::path home = AbsoluteFromEnvironment("HOME");
    if (!home.empty()) return home;
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? std::filesystem::path(entry->pw_dir)
                                                        : std::filesystem::path();
}

// The folder one XDG_DOWNLOAD_DIR value names: a double-quoted "$HOME/..." or
// absolute path, with a backslash before any character taken as it stands. Anything
// a shell would have to expand is no folder of ours.
std::optional<std::filesystem::path> ReadValue(std::string_view value, const std::filesystem::path& home) {
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
    value = value.substr(1, value.size() - 2);
    std::string path;
    std::size_t at = 0;
    if (value.substr(0, kHome.size()) == kHome && (value.size() == kHome.size() || value[kHome.size()] == '/')) {
        if (home.empty()) return std::nullopt;
        path = home.string();
        at = kHome.size();
    } else if (value.empty() || value.front() != '/') {
        return std::nullopt;
    }
    for (; at < value.size(); ++at) {
        const char character = value[at];
        if (character == '\\') {
            if (++at == value.size()) return std::nullopt;
            path += value[at];
        } else if (character == '$' || character == '`' || character == '"') {
            return std::nullopt;
        } else {
            path += character;
        }
    }
    return std::filesystem::path(path).lexically_normal();
}

}  // namespace

std::filesystem::path DownloadFolderIn(std::string_view userDirs, const std::filesystem::path& home) {
    std::optional<std::filesystem::path> found;
    std::size_t at = 0;
    while (at < userDirs.size()) {
        std::size_t end = userDirs.find('\n', at);
        if (end == std::string_view::npos) end = userDirs.size();
        std::string_view line = userDirs.substr(at, end - at);
        at = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
            line.remove_suffix(1);
        }
        if (line.substr(0, kName.size()) != kName) continue;
        // As the shell reads it, the last line that sets the name wins.
        found = ReadValue(line.substr(kName.size()), home);
    }
    if (!found) return {};
    // The file sets a folder to the home folder itself to say it is not used.
    if (!home.empty() && (*found / "").lexically_normal() == (home / "").lexically_normal()) return {};
    return *found;
}

std::filesystem::path DownloadFolder() {
    std::filesystem::path config = AbsoluteFromEnvironment("XDG_CONFIG_HOME");
    const std::filesystem::path home = HomeFolder();
    if (config.empty()) {
        if (home.empty()) return {};
        config = home / ".config";
    }
    std::ifstream file(config / "user-dirs.dirs", std::ios::binary);
    if (!file.is_open()) return {};
    std::string text;
    text.resize(kMostBytes + 1);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (file.gcount() > static_cast<std::streamsize>(kMostBytes)) return {};
    text.resize(static_cast<std::size_t>(file.gcount()));
    return DownloadFolderIn(text, home);
}

}  // namespace platform
