/*
 * Checks how a run is saved as a file to share: its name is put together from date, score and
 * version, and the write makes the folder, passes over names already taken and gives a reason when
 * it fails. The tests work on a real file system, in a temporary folder whose name carries the
 * process id and which is removed before and after each test, so two test processes running at
 * once do not meet.
 */
#include "app/SharedRun.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SharedRunTest : public testing::Test {
protected:
    void SetUp() override {
        // Only the path is made here. The folder and its parent do not exist yet, so
        // WriteSharedRun has to create both levels itself.
        folder_ = fs::temp_directory_path() / ("parry-shared-run-" + std::to_string(::getpid())) / "Downloads";
        fs::remove_all(folder_.parent_path());
    }
    void TearDown() override { fs::remove_all(folder_.parent_path()); }
    fs::path folder_;
};

TEST_F(SharedRunTest, NamesTheFileByDateScoreAndVersion) {
    EXPECT_EQ(app::SharedRunName({2027, 1, 2}, 15, "0.1.0"), "parry-pirate-2027-01-02-score-15-v0.1.0.rec");
    EXPECT_EQ(app::SharedRunName({2027, 12, 31}, 0, "0.1.0", 3), "parry-pirate-2027-12-31-score-0-v0.1.0-3.rec");
    // The slashes and the space each become a dash while the dots stay, so 1.0/../x y ends as
    // 1.0-..-x-y, a single file name.
    EXPECT_EQ(app::SharedRunName({2027, 1, 2}, 7, "1.0/../x y"), "parry-pirate-2027-01-02-score-7-v1.0-..-x-y.rec")
        << "a version never makes a path";
}

TEST_F(SharedRunTest, MakesTheFolderAndNeverWritesOverAFileThere) {
    fs::path first;
    fs::path second;
    std::string error;
    ASSERT_TRUE(app::WriteSharedRun(folder_, "first run\n", {2027, 1, 2}, 15, "0.1.0", first, error)) << error;
    EXPECT_EQ(first, folder_ / "parry-pirate-2027-01-02-score-15-v0.1.0.rec");
    // What the player has there already, even a link to elsewhere, stays as it is.
    const fs::path elsewhere = folder_.parent_path() / "elsewhere.txt";
    std::ofstream(elsewhere) << "keep me";
    // With the plain name and -2 both taken, the second run must land on -3. Writing through the
    // link would show as a change in elsewhere.txt.
    fs::create_symlink(elsewhere, folder_ / "parry-pirate-2027-01-02-score-15-v0.1.0-2.rec");
    ASSERT_TRUE(app::WriteSharedRun(folder_, "second run\n", {2027, 1, 2}, 15, "0.1.0", second, error)) << error;
    EXPECT_EQ(second, folder_ / "parry-pirate-2027-01-02-score-15-v0.1.0-3.rec");
    EXPECT_EQ(Contents(first), "first run\n");
    EXPECT_EQ(Contents(second), "second run\n");
    EXPECT_EQ(Contents(elsewhere), "keep me");
}

TEST_F(SharedRunTest, SaysWhyWhenTheFolderCannotBeMade) {
    fs::create_directories(folder_.parent_path());
    std::ofstream(folder_) << "a file where the folder would be";
    fs::path written;
    std::string error;
    // No directory can be made beneath a regular file, so the call must return false and name that
    // path in its error.
    EXPECT_FALSE(app::WriteSharedRun(folder_ / "inside", "run\n", {2027, 1, 2}, 1, "0.1.0", written, error));
    EXPECT_NE(error.find(folder_.string()), std::string::npos) << error;
}

}  // namespace
