#include "platform/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace platform {

namespace {

constexpr const char* kFolderName = "parry-pirate";

// An environment variable's value when it is set to an absolute path.
std::filesystem::path AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] == '\0') return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
}

}  // namespace

std::filesystem::path DefaultDataDirectory() {
    // The XDG base-directory rules say a relative XDG_DATA_HOME is to be ignored.
    const std::filesystem::path dataHome = AbsoluteFromEnvironment("XDG_DATA_HOME");
    if (!dataHome.empty()) return dataHome / kFolderName;
    std::filesystem::path home = AbsoluteFromEnvironment("HOME");
    if (home.empty()) {
        // No HOME (a bare service environment): ask the user database instead.
        const passwd* entry = getpwuid(getuid());
        home = entry != nullptr && entry->pw_dir != nullptr ? std::filesystem::path(entry->pw_dir) : ".";
    }
    return home / ".local" / "share" / kFolderName;
}

}  // namespace platform
