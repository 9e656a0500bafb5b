/*
 * Checks the search for the user's download folder in two steps. DownloadFolderIn gets the text of
 * a user-dirs file and a home folder directly, so its rows need no files or environment.
 * DownloadFolder is then run against real files, with HOME and XDG_CONFIG_HOME pointing into a
 * temporary folder. In both, an empty path means that there is no download folder.
 */
#include "platform/DownloadFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ScopedEnvironment.h"

namespace {

using testsupport::ScopedEnvironment;

// Only a leading $HOME is replaced; other variables, commands and backquotes give no folder at all
// instead of being run or kept as text. In the row with escapes the file itself holds
// $HOME/a\"b\$c, and dropping the backslashes gives a"b$c under the home folder.
TEST(DownloadFolderTest, ReadsTheDownloadLineAsXdgUserDirDoesWithoutAShell) {
    struct Case {
        const char* name;
        const char* userDirs;
        const char* expected;  // empty: none
    };
    const Case cases[] = {
        {"under the home folder", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n",
         "/home/anne/Downloads"},
        {"an absolute path", "XDG_DOWNLOAD_DIR=\"/srv/files/in\"\n", "/srv/files/in"},
        {"a translated name with a space", "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements récents\"\n",
         "/home/anne/Téléchargements récents"},
        {"escaped characters", "XDG_DOWNLOAD_DIR=\"$HOME/a\\\"b\\$c\"\n", "/home/anne/a\"b$c"},
        {"the last line wins", "XDG_DOWNLOAD_DIR=\"$HOME/Old\"\nXDG_DOWNLOAD_DIR=\"$HOME/New\"\n", "/home/anne/New"},
        {"comments and indentation", "# XDG_DOWNLOAD_DIR=\"$HOME/No\"\n  XDG_DOWNLOAD_DIR=\"$HOME/Yes\"  \n",
         "/home/anne/Yes"},
        {"no such line", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
        {"the home folder itself: not used", "XDG_DOWNLOAD_DIR=\"$HOME/\"\n", ""},
        {"a relative path", "XDG_DOWNLOAD_DIR=\"Downloads\"\n", ""},
        {"unquoted", "XDG_DOWNLOAD_DIR=$HOME/Downloads\n", ""},
        {"a command a shell would run", "XDG_DOWNLOAD_DIR=\"$(rm -rf ~)\"\n", ""},
        {"another variable", "XDG_DOWNLOAD_DIR=\"$HOME/$USER\"\n", ""},
        {"backquotes", "XDG_DOWNLOAD_DIR=\"/tmp/`id`\"\n", ""},
        {"a $HOME that is only a prefix", "XDG_DOWNLOAD_DIR=\"$HOMEDIR/x\"\n", ""},
        {"a later bad line leaves none", "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\nXDG_DOWNLOAD_DIR=\"x\"\n", ""},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(platform::DownloadFolderIn(row.userDirs, "/home/anne"), std::filesystem::path(row.expected))
            << row.name;
    }
}

TEST(DownloadFolderTest, FindsTheFileUnderXdgConfigHomeOrTheHomeFolder) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("parry-download-folder-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "config");
    std::filesystem::create_directories(root / "home" / ".config");
    // The two files name different folders, so the result shows which one was read. Each stream is
    // a temporary that closes at the end of its statement, so the text is on file before the
    // lookup.
    std::ofstream(root / "config" / "user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/FromConfig\"\n";
    std::ofstream(root / "home" / ".config" / "user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/FromHome\"\n";
    const std::string home = (root / "home").string();
    const std::string config = (root / "config").string();
    ScopedEnvironment homeVariable("HOME", home.c_str());
    {
        ScopedEnvironment configVariable("XDG_CONFIG_HOME", config.c_str());
        // XDG_CONFIG_HOME only moves the file that is read; $HOME inside it still means the home
        // folder.
        EXPECT_EQ(platform::DownloadFolder(), root / "home" / "FromConfig");
    }
    {
        ScopedEnvironment configVariable("XDG_CONFIG_HOME", "relative/is/ignored");
        EXPECT_EQ(platform::DownloadFolder(), root / "home" / "FromHome");
    }
    {
        // An absolute folder without the file does not fall back to .config under the home folder,
        // although a usable file lies there.
        ScopedEnvironment configVariable("XDG_CONFIG_HOME", (root / "nowhere").c_str());
        EXPECT_EQ(platform::DownloadFolder(), std::filesystem::path()) << "no file: no download folder";
    }
    // The checks above are EXPECTs, which let the test go on after a failure, so the folder is
    // removed then too.
    std::filesystem::remove_all(root);
}

}  // namespace
