/*
 * Exercises the saved-progress store on real files in temporary directories: what was written must
 * survive closing, copying and a kill, and a damaged file must be set aside whole while a new one
 * takes its place. Tests close a store by ending its scope or resetting its pointer, and only then
 * reopen the file or read its bytes. OpenProgressStore may fall back to a store in memory, so
 * tests that go through it check the concrete type where that matters.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "platform/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/ProgressStore.h"
#include "platform/store/SqliteStore.h"
#include "support/NamedRows.h"
#include "support/TemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;
using platform::KeyValueStore;
using platform::Log;
using platform::SqliteStore;
using testsupport::ReadBytes;
using testsupport::TemporaryDirectory;
using testsupport::WriteBytes;

// Permission bits only, without the file type. A path that cannot be examined gives 0, which no
// expected mode equals, so a missing file fails the comparison.
unsigned Mode(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 0777;
}

// Lists the main files that were set aside, leaving out the -wal and -shm files moved along with
// them, so that one damaged database counts once.
std::vector<fs::path> DamagedCopies(const fs::path& directory) {
    std::vector<fs::path> found;
    for (const std::string& name : testsupport::Listing(directory)) {
        const bool damaged = name.rfind("progress.db.damaged-", 0) == 0;
        // The length check comes first because size() - 4 would wrap around on a shorter name and
        // make compare throw.
        const bool sibling = name.size() > 4 && (name.compare(name.size() - 4, 4, "-wal") == 0 ||
                                                 name.compare(name.size() - 4, 4, "-shm") == 0);
        if (damaged && !sibling) found.push_back(directory / name);
    }
    return found;
}

class SqliteStoreTest : public ::testing::Test {
protected:
    fs::path File() const { return directory_.path() / "progress.db"; }
    const fs::path& Directory() const { return directory_.path(); }

private:
    TemporaryDirectory directory_;
};

TEST_F(SqliteStoreTest, ValuesSurviveClosingAndReopening) {
    // The values include both ends of the int range, a zero, and a key that would break out of an
    // SQL statement if it were pasted into the text.
    const std::vector<std::pair<std::string, int>> values = {
        {"highscore", 31}, {"TutorialMarkers_ON", 0},           {"min", INT_MIN},
        {"max", INT_MAX},  {"x'); DROP TABLE progress; --", 7},
    };
    {
        auto store = SqliteStore::Open(File());
        ASSERT_NE(store, nullptr);
        store->Write("gold", 250);
        for (const auto& [key, value] : values) store->Write(key, value);
        store->Write("gold", 150);
    }
    auto reopened = SqliteStore::Open(File());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Read("gold"), 150);
    for (const auto& [key, value] : values) {
        // The default of 1 differs from the stored 0 of TutorialMarkers_ON, so a lost zero is not
        // mistaken for a saved one.
        EXPECT_EQ(reopened->Read(key, 1), value) << key;
    }
    // Keys match whole: "score" is only the tail of the stored "highscore".
    EXPECT_EQ(reopened->Find("score"), std::nullopt);
}

TEST_F(SqliteStoreTest, ClosingFoldsTheLogIntoTheFile) {
    {
        auto store = SqliteStore::Open(File());
        ASSERT_NE(store, nullptr);
        store->Write("gold", 42);
    }
    // Only the main file is carried over: everything must be in it.
    TemporaryDirectory elsewhere;
    fs::copy_file(File(), elsewhere.path() / "progress.db");
    auto copy = SqliteStore::Open(elsewhere.path() / "progress.db");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Find("gold"), 42);
}

// The store in a program of its own, killed once every write returned.
TEST_F(SqliteStoreTest, WriteThatReturnedSurvivesKill) {
    const std::string lowest = std::to_string(INT_MIN);
    testsupport::ChildProgram writer("the store helper", testsupport::StoreHelperProgram(),
                                     {"open", File().string(), "write-each", "counter", "0", "199", "write", "gold",
                                      "1234", "write", "highscore", lowest, "hold"});
    ASSERT_TRUE(writer.Started());
    // The helper reports "holding" after its last command, so by then the writes before it have
    // returned.
    ASSERT_TRUE(writer.WaitForLine("holding", testsupport::kStoreHelperLimit));
    const std::vector<std::string> returned = {"store sqlite", "wrote counter 199", "wrote gold 1234",
                                               "wrote highscore " + lowest};
    for (const std::string& reply : returned) {
        ASSERT_NE(std::find(writer.Lines().begin(), writer.Lines().end(), reply), writer.Lines().end())
            << "no \"" << reply << "\"; " << writer.Transcript();
    }
    // SIGKILL cannot be caught, so no destructor or clean close gets a chance to finish the
    // writes.
    writer.Signal(SIGKILL);
    int status = 0;
    ASSERT_TRUE(writer.WaitForExit(testsupport::kStoreHelperLimit, status));
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << testsupport::DescribeStatus(status);

    auto reopened = SqliteStore::Open(File());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Find("counter"), 199);
    EXPECT_EQ(reopened->Find("gold"), 1234);
    EXPECT_EQ(reopened->Find("highscore"), INT_MIN);
}

TEST_F(SqliteStoreTest, FilesAreOwnerOnly) {
    // Neither folder exists yet, so opening the store has to create them with the right mode.
    const fs::path dataDir = Directory() / "data" / "parry-pirate";
    auto store = platform::OpenProgressStore(dataDir);
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
    store->Write("gold", 1);
    EXPECT_EQ(Mode(dataDir), 0700u);
    EXPECT_EQ(Mode(dataDir / "progress.db"), 0600u);
    // The log and its index exist while the store is open.
    for (const char* sibling : {"progress.db-wal", "progress.db-shm"}) {
        EXPECT_EQ(Mode(dataDir / sibling), 0600u) << sibling;
    }
}

std::string ProgressFileWithAnotherOwner(const fs::path& scratch) {
    {
        auto store = SqliteStore::Open(scratch);
        store->Write("gold", 5);
    }
    // The store is closed by now, so the main file alone holds the whole database.
    std::string bytes = ReadBytes(scratch);
    // The header's application id (bytes 68 to 71): another program's database.
    std::memcpy(&bytes[68], "\x01\x02\x03\x04", 4);
    return bytes;
}

std::string ProgressFileWithBrokenPages(const fs::path& scratch) {
    {
        auto store = SqliteStore::Open(scratch);
        for (int i = 0; i < 50; ++i) store->Write("key" + std::to_string(i), i);
    }
    std::string bytes = ReadBytes(scratch);
    // Trample the table's page, keeping the file header intact.
    for (std::size_t i = 4096; i < bytes.size() && i < 4096 + 64; ++i) bytes[i] = '\xA5';
    return bytes;
}

// Repeatable bytes without a database header: the first is 13, the next (7919 + 13) % 251 = 151.
// The path is unused and is there to fit DamageCase::makeBytes.
std::string Garbage(const fs::path&) {
    std::string bytes(8192, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919u + 13u) % 251u);
    return bytes;
}

std::string Text(const fs::path&) { return "these are not the droids\n"; }

// Found by the store fuzzer: a progress file whose keys are out of order (and one of
// whose values is empty), which only the full integrity check sees. Kept in the
// fuzz corpus, after its journal.
std::string KeysOutOfOrder(const fs::path&) {
    const std::string input = ReadBytes(std::string(PARRY_SOURCE_DIR) + "/fuzz/corpus/store_file/keys-out-of-order");
    if (input.size() < 2) return {};
    // The first two bytes give the journal's length, low byte first: 0x10 0x01 is 16 + 256 = 272,
    // so the progress file starts at offset 274. The casts keep bytes above 127 from turning
    // negative where char is signed.
    const std::size_t journal = static_cast<unsigned char>(input[0]) | (static_cast<unsigned char>(input[1]) << 8);
    return input.substr(2 + journal);
}

struct DamageCase {
    const char* name;
    // Builds the damaged file's bytes. A maker that needs a real store works at the scratch path,
    // away from the folder under test.
    std::string (*makeBytes)(const fs::path& scratch);
    // Puts a stray -wal file beside the database, which must be moved along with it.
    bool withLogFile;
};

using testsupport::PrintTo;

class DamagedFileTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFileTest, IsMovedAsideUntouchedAndPlayGoesOn) {
    const DamageCase& damage = GetParam();
    TemporaryDirectory scratch;
    TemporaryDirectory data;
    const fs::path file = data.path() / "progress.db";
    const std::string original = damage.makeBytes(scratch.path() / "progress.db");
    WriteBytes(file, original);
    const std::string logBytes = "stray log bytes";
    if (damage.withLogFile) WriteBytes(data.path() / "progress.db-wal", logBytes);

    // Capturing starts before the open, since that is when the move is reported.
    Log::Capture log;
    auto store = platform::OpenProgressStore(data.path());
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr) << "play must go on with a real store";

    const auto copies = DamagedCopies(data.path());
    ASSERT_EQ(copies.size(), 1u) << "files: " << ::testing::PrintToString(testsupport::Listing(data.path()));
    EXPECT_EQ(ReadBytes(copies[0]), original);
    if (damage.withLogFile) {
        // The log keeps its tie to the database by taking the same new name with -wal at the end.
        EXPECT_EQ(ReadBytes(copies[0].string() + "-wal"), logBytes);
    }
    EXPECT_TRUE(log.Contains(copies[0].string())) << ::testing::PrintToString(log.Lines());

    // The replacement starts empty: even the gold of 5 in the other program's database is not
    // carried over.
    EXPECT_EQ(store->Find("gold"), std::nullopt);
    store->Write("gold", 77);
    store.reset();
    auto reopened = SqliteStore::Open(file);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Find("gold"), 77);
    EXPECT_EQ(DamagedCopies(data.path()).size(), 1u) << "a sound file is not moved";
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFileTest,
                         ::testing::Values(DamageCase{"Garbage", Garbage, true}, DamageCase{"Text", Text, false},
                                           DamageCase{"BrokenPages", ProgressFileWithBrokenPages, false},
                                           DamageCase{"AnotherProgramsDatabase", ProgressFileWithAnotherOwner, false},
                                           DamageCase{"KeysOutOfOrder", KeysOutOfOrder, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, SecondDamagedFileDoesNotReplaceTheFirst) {
    Log::Capture log;
    const std::string first = Garbage({});
    const std::string second = "second garbage, a different length";
    WriteBytes(File(), first);
    // The returned store is a temporary, closed at the end of this statement, before the second
    // file is written over its database.
    ASSERT_NE(SqliteStore::Open(File()), nullptr);
    WriteBytes(File(), second);
    ASSERT_NE(SqliteStore::Open(File()), nullptr);

    const auto copies = DamagedCopies(Directory());
    ASSERT_EQ(copies.size(), 2u) << ::testing::PrintToString(testsupport::Listing(Directory()));
    std::vector<std::string> contents = {ReadBytes(copies[0]), ReadBytes(copies[1])};
    // Both sides are sorted because the names of the copies need not list them in the order they
    // were made.
    std::sort(contents.begin(), contents.end());
    std::vector<std::string> expected = {first, second};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(contents, expected);
}

TEST_F(SqliteStoreTest, UnusableDirectoryFallsBackToMemory) {
    // An ordinary file stands where a parent folder is needed, so creating the folder fails even
    // for root, whom permission bits would not stop.
    WriteBytes(Directory() / "a-file", "not a directory");
    const fs::path dataDir = Directory() / "a-file" / "parry-pirate";

    Log::Capture log;
    auto store = platform::OpenProgressStore(dataDir);
    ASSERT_NE(dynamic_cast<platform::MemoryStore*>(store.get()), nullptr);
    EXPECT_TRUE(log.Contains(dataDir.string())) << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Contains("progress will not be saved")) << ::testing::PrintToString(log.Lines());
    store->Write("gold", 3);
    EXPECT_EQ(store->Read("gold"), 3);
    EXPECT_EQ(ReadBytes(Directory() / "a-file"), "not a directory");
}

TEST_F(SqliteStoreTest, OpeningASoundFileLogsNothing) {
    { SqliteStore::Open(File())->Write("gold", 1); }
    // Starts after the first store has created the file, so only the opening of an existing one is
    // judged.
    Log::Capture log;
    auto store = platform::OpenProgressStore(Directory());
    EXPECT_EQ(store->Read("gold"), 1);
    EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(DamagedCopies(Directory()).empty());
}

}  // namespace
