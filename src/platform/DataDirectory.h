#pragma once

#include <filesystem>

namespace platform {

// Where saved progress lives unless `--data-dir` says otherwise:
// $XDG_DATA_HOME/parry-pirate when XDG_DATA_HOME is set to an absolute path, else
// $HOME/.local/share/parry-pirate. Only computes the path; nothing is created.
std::filesystem::path DefaultDataDirectory();

}  // namespace platform
