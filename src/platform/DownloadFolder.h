#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// The folder the desktop keeps the user's downloads in, as `xdg-user-dir DOWNLOAD`
// finds it: the XDG_DOWNLOAD_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs (or of
// ~/.config/user-dirs.dirs when XDG_CONFIG_HOME is not an absolute path). The file is
// read, never run by a shell. Empty when there is none: no file, no such line, a
// value other than "$HOME/..." or an absolute path, or one that is the home folder
// itself (the way the file says a folder is not used).
std::filesystem::path DownloadFolder();

// The same from the text of a user-dirs.dirs file and the home folder.
std::filesystem::path DownloadFolderIn(std::string_view userDirs, const std::filesystem::path& home);

}  // namespace platform
