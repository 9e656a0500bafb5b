/*
 * Saves recordings into a temporary folder and checks which files are left, how they are numbered
 * and on which thread old ones are removed. Save only hands the text over, so the tests wait with
 * Settle before they compare the folder's listing. Numbers come from the files found there, which
 * lets a second archive on the same folder stand for a later session. Ten recordings are kept, and
 * the one with the highest number is the newest.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "app/RunArchive.h"
#include "platform/Log.h"
#include "support/TemporaryDirectory.h"

namespace {

using testsupport::Listing;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

// Bounds each wait, so an archive that never finishes fails the test instead of hanging it.
constexpr std::chrono::seconds kSettleLimit{10};

// A kept recording's name, as the archive writes it.
std::string RunName(int number) {
    // The width of six is a minimum: 7 gives run-000007.rec, while 1000000 keeps its seven digits.
    char name[32];
    std::snprintf(name, sizeof name, "run-%06d.rec", number);
    return name;
}

// The name the first save of a later session takes in `folder`.
std::string NameALaterSessionGives(const std::filesystem::path& folder) {
    // This adds a file to the folder, so callers compare the listing first.
    app::RunArchive later(folder);
    later.Save("a later session\n");
    const auto newest = later.Newest();
    return newest ? newest->filename().string() : "nothing";
}

TEST(RunArchive, KeepsTheTenNewestRunsAndLeavesOtherFilesAlone) {
    testsupport::TemporaryDirectory data;
    const auto folder = data.path() / "runs";
    app::RunArchive archive(folder);
    EXPECT_FALSE(archive.Newest().has_value());

    archive.Save("run 1\n");
    // The folder does not exist until a save has made it, and the next line writes into it.
    ASSERT_TRUE(archive.Settle(kSettleLimit)) << "the first save was never written";
    WriteBytes(folder / "notes.txt", "mine");
    for (int run = 2; run <= 12; ++run) archive.Save("run " + std::to_string(run) + "\n");
    // The newest is looked for once the saves in hand are written, pruned or not.
    ASSERT_TRUE(archive.Newest().has_value());
    EXPECT_EQ(ReadBytes(*archive.Newest()), "run 12\n");

    ASSERT_TRUE(archive.Settle(kSettleLimit)) << "the saves were never written and pruned";
    std::vector<std::string> expected{"notes.txt"};
    // Twelve saves less the ten kept leaves runs 3 to 12.
    for (int run = 3; run <= 12; ++run) expected.push_back(RunName(run));
    EXPECT_EQ(Listing(folder), expected);
    EXPECT_EQ(NameALaterSessionGives(folder), "run-000013.rec") << "a later session numbers on from what it finds";
}

TEST(RunArchive, CountsOnPastSixDigitsAndPrunesByNumber) {
    testsupport::TemporaryDirectory data;
    const auto folder = data.path() / "runs";
    std::filesystem::create_directories(folder);
    // Ten files already fill the archive, so the two saves must push out 999990 and 999991. By
    // name, run-1000000.rec sorts before run-999992.rec, and pruning in that order would take the
    // new ones.
    for (int run = 999990; run <= 999999; ++run) WriteBytes(folder / RunName(run), "old");
    {
        app::RunArchive archive(folder);
        archive.Save("the millionth\n");
        archive.Save("and one\n");
        ASSERT_TRUE(archive.Settle(kSettleLimit));
        EXPECT_EQ(archive.Newest()->filename(), "run-1000001.rec");
        EXPECT_EQ(ReadBytes(*archive.Newest()), "and one\n");
    }
    std::vector<std::string> expected{"run-1000000.rec", "run-1000001.rec"};
    for (int run = 999992; run <= 999999; ++run) expected.push_back(RunName(run));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Listing(folder), expected) << "the seven-digit names are the newest";
    EXPECT_EQ(NameALaterSessionGives(folder), "run-1000002.rec");
}

// The frame that ends a run only hands its recording over: taking old recordings off
// the disk, however slow, happens on the archive's own thread.
TEST(RunArchive, OldRecordingsAreRemovedOffTheThreadThatSaves) {
    testsupport::TemporaryDirectory data;
    const auto folder = data.path() / "runs";
    std::filesystem::create_directories(folder);
    for (int run = 1; run <= 40; ++run) WriteBytes(folder / RunName(run), "old");

    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    int removals = 0;
    std::thread::id remover;
    // The callback uses the locals above by reference; they are declared before the archive and so
    // outlive it and its thread.
    app::RunArchive archive(folder, [&](const std::filesystem::path& file, std::error_code& failure) {
        std::unique_lock<std::mutex> lock(mutex);
        remover = std::this_thread::get_id();
        ++removals;
        changed.notify_all();
        // A disk that takes its time: the first removal waits for the test to let it go.
        if (removals == 1) changed.wait_for(lock, std::chrono::seconds(10), [&] { return released; });
        std::filesystem::remove(file, failure);
    });

    archive.Save("new\n");
    {
        // Waiting gives up the mutex, as the callback's own wait does, so each side can get in
        // while the other sleeps.
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return removals > 0; }))
            << "no old recording was ever removed";
        // The first removal is still held at this point, yet Save has already returned.
        EXPECT_NE(remover, std::this_thread::get_id()) << "the save waited for the disk to remove old runs";
        released = true;
    }
    changed.notify_all();
    ASSERT_TRUE(archive.Settle(kSettleLimit)) << "the prune never finished";
    // Forty old files and one new make 41; keeping ten removes 31.
    EXPECT_EQ(removals, 31);
    EXPECT_EQ(Listing(folder).size(), 10u);
    EXPECT_EQ(archive.Newest()->filename(), "run-000041.rec");
}

TEST(RunArchive, SaysWhyWhenTheFolderCannotBeMade) {
    testsupport::TemporaryDirectory data;
    WriteBytes(data.path() / "runs", "a file where the folder should be");
    platform::Log::Capture log;
    app::RunArchive archive(data.path() / "runs");
    archive.Save("run\n");
    // A save that fails still counts as finished, so Settle succeeds here.
    ASSERT_TRUE(archive.Settle(kSettleLimit));
    EXPECT_TRUE(log.Contains("this run's recording was not kept: cannot make the folder")) << log.Lines().size();
    // The file in the way must be left as it was, not replaced by a folder.
    EXPECT_EQ(ReadBytes(data.path() / "runs"), "a file where the folder should be");
}

}  // namespace
