#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace app {

// A run the player sends on: its recording written as a new file of its own, named
// for the day it was shared, its score and the game's version, so that a folder of
// them reads at a glance: parry-pirate-2027-01-02-score-15-v0.1.0.rec, and
// parry-pirate-2027-01-02-score-15-v0.1.0-2.rec beside it for a second one.
struct SharedRunDate {
    int year = 1970;
    int month = 1;
    int day = 1;
};

// The name of the `copy`th file (from 1) for that day, score and version. Characters
// of the version that do not belong in a file name become '-'.
std::string SharedRunName(SharedRunDate date, int score, std::string_view version, int copy = 1);

// A run shared as a download (the page's way, where the browser picks the folder):
// the file's name, the first of those above, and the end panel's note of it.
struct SharedDownload {
    std::string name;
    std::string note;
};
SharedDownload ShareAsDownload(SharedRunDate date, int score, std::string_view version);

// The local date now.
SharedRunDate Today();

// Writes `text` into `folder` (made when missing) under the first of those names that
// is not taken: a file already there is never written over. The file written, or
// false with why not.
bool WriteSharedRun(const std::filesystem::path& folder, std::string_view text, SharedRunDate date, int score,
                    std::string_view version, std::filesystem::path& written, std::string& error);

}  // namespace app
