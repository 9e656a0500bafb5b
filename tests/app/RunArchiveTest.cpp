/*
 * Saves runs into a temporary folder and checks which files remain, how they are numbered and what
 * a failed save reports. The archive's state is the folder itself, so a second archive on the same
 * path must carry on from the first.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/RunArchive.h"
#include "support/TemporaryDirectory.h"

namespace {

using testsupport::Listing;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

TEST(RunArchive, KeepsTheTenNewestRunsAndLeavesOtherFilesAlone) {
    testsupport::TemporaryDirectory data;
    const auto folder = data.path() / "runs";
    app::RunArchive archive(folder);
    EXPECT_FALSE(archive.Newest().has_value());

    std::string error;
    ASSERT_TRUE(archive.Save("run 1\n", error)) << error;
    WriteBytes(folder / "notes.txt", "mine");
    // With the first save this makes twelve runs, two over the limit, so runs 1 and 2 must be
    // gone.
    for (int run = 2; run <= 12; ++run) ASSERT_TRUE(archive.Save("run " + std::to_string(run) + "\n", error)) << error;

    std::vector<std::string> expected{"notes.txt"};
    // Numbers are padded to six digits: run 3 is run-000003.rec and run 12 is run-000012.rec.
    for (int run = 3; run <= 12; ++run) expected.push_back("run-0000" + std::string(run < 10 ? "0" : "") +
                                                            std::to_string(run) + ".rec");
    EXPECT_EQ(Listing(folder), expected);
    ASSERT_TRUE(archive.Newest().has_value());
    EXPECT_EQ(ReadBytes(*archive.Newest()), "run 12\n");

    // A later session numbers on from what it finds.
    app::RunArchive later(folder);
    ASSERT_TRUE(later.Save("run 13\n", error)) << error;
    EXPECT_EQ(later.Newest()->filename(), "run-000013.rec");
}

TEST(RunArchive, SaysWhyWhenTheFolderCannotBeMade) {
    testsupport::TemporaryDirectory data;
    // A plain file already holds the folder's name, so creating the folder must fail.
    WriteBytes(data.path() / "runs", "a file where the folder should be");
    app::RunArchive archive(data.path() / "runs");
    std::string error;
    EXPECT_FALSE(archive.Save("run\n", error));
    EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
}

}  // namespace
