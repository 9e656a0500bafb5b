#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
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

// What the saved progress does when the disk, the file system or another program
// gets in the way: it never mistakes that for damage, never loses a write that
// returned, and says what is wrong in plain words.

namespace {

namespace fs = std::filesystem;
using platform::KeyValueStore;
using platform::Log;
using platform::SqliteStore;
using testsupport::PrintTo;
using testsupport::ReadBytes;
using testsupport::RunningAsRoot;
using testsupport::RunStoreHelper;
using testsupport::StoreHelperRun;
using testsupport::TemporaryDirectory;

// A progress folder anybody may enter, holding a progress file with gold 120.
class StoreFaultsTest : public ::testing::Test {
protected:
    // The open mode lets a case that runs as another account enter the folder and create files
    // there. The store is closed when this function returns, so a case starts with a file nobody
    // holds.
    void SetUp() override {
        ::chmod(directory_.path().c_str(), 0777);
        auto store = SqliteStore::Open(File());
        ASSERT_NE(store, nullptr);
        store->Write("gold", 120);
        store->Write("highscore", 31);
    }
    // Runs before the fixture's members are destroyed, and so before the temporary directory is
    // removed.
    void TearDown() override {
        // Whatever a case did to the folder, it must be removable again.
        ::chmod(directory_.path().c_str(), 0777);
        // Even root cannot delete a file with the immutable flag. In the cases that did not set
        // it, clearing it changes nothing, and the error output is dropped where the flag is not
        // supported.
        if (RunningAsRoot()) std::system(("chattr -i '" + File().string() + "' 2>/dev/null").c_str());
    }
    fs::path File() const { return directory_.path() / "progress.db"; }
    const fs::path& Directory() const { return directory_.path(); }

private:
    TemporaryDirectory directory_;
};

// Looks for the mark anywhere in a name, so a log or index that was moved on its own counts as
// well.
bool NothingMovedAside(const fs::path& directory) {
    for (const std::string& name : testsupport::Listing(directory)) {
        if (name.find(".damaged-") != std::string::npos) return false;
    }
    return true;
}

// A way the file or its folder gets in the way, and what the log must tell the player.
struct FileCase {
    const char* name;
    // Prepares the folder; false when this machine cannot make the case.
    bool (*prepare)(const fs::path& file);
    bool unprivileged;   // checked as "nobody" when the tests run as root
    const char* advice;  // what the log must tell the player
};

// Gives the file (and, with `folder`, its folder) to the account the case runs as.
void HandToTheRunner(const fs::path& file, bool folder = false) {
    // Without root the tests already run as the account that made the file, so there is nothing to
    // hand over.
    if (!RunningAsRoot()) return;
    if (::chown(file.c_str(), testsupport::kNobody, testsupport::kNobody) != 0) return;
    if (folder && ::chown(file.parent_path().c_str(), testsupport::kNobody, testsupport::kNobody) != 0) return;
}

// The helper's commands, run as "nobody" first when the case says so.
std::vector<std::string> AsTheRunner(const FileCase& row, std::vector<std::string> commands) {
    if (row.unprivileged) commands.insert(commands.begin(), "as-nobody");
    return commands;
}

// The runner must own the file, or the advice to use chmod u+rw would be of no use to it: only an
// owner or root may change the mode.
bool Unreadable(const fs::path& file) {
    HandToTheRunner(file);
    return ::chmod(file.c_str(), 0000) == 0;
}
// SetUp ran as root, so the file is root's already and mode 0600 shuts out the account the case
// runs as. Without root no file of another user can be made, and the case is skipped.
bool OwnedByRoot(const fs::path& file) { return RunningAsRoot() && ::chmod(file.c_str(), 0600) == 0; }
// The real file is kept under another name, while progress.db becomes a link to gone.db, which is
// not created.
bool DanglingLink(const fs::path& file) {
    fs::rename(file, file.string() + ".real");
    fs::create_symlink(file.parent_path() / "gone.db", file);
    return true;
}

// Root passes over permission bits, so the first two cases must run without privileges. A link to
// nowhere fails for any account.
const FileCase kUnopenable[] = {
    {"ModeZero", Unreadable, true, "chmod u+rw"},
    {"AnotherUsersFile", OwnedByRoot, true, "belongs to another user"},
    {"LinkToAMissingFile", DanglingLink, false, "which does not exist"},
};

// Joins the prepared folder with a row of the table; SetUp has run before the row's prepare is
// called.
class UnopenableFileTest : public StoreFaultsTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(UnopenableFileTest, IsLeftWhereItIsWithAdvice) {
    const FileCase& row = GetParam();
    if (!row.prepare(File())) GTEST_SKIP() << "this machine cannot make the case";
    const std::string before = ReadBytes(File());
    StoreHelperRun run;
    ASSERT_TRUE(RunStoreHelper(
        AsTheRunner(row, {"open-progress", Directory().string(), "write", "gold", "5", "saved", "gold"}), run));
    EXPECT_TRUE(run.Replied("store memory")) << "a store on an unopenable file; " << run.transcript;
    EXPECT_TRUE(run.Logged(row.advice)) << "no advice \"" << row.advice << "\"; " << run.transcript;
    EXPECT_TRUE(run.Logged("progress will not be saved")) << "no word that progress is not saved; " << run.transcript;
    EXPECT_FALSE(run.Logged("moved")) << "it speaks of moving the file; " << run.transcript;
    EXPECT_TRUE(run.Replied("saved gold no")) << "an unsaved write says it is saved; " << run.transcript;
    EXPECT_TRUE(NothingMovedAside(Directory())) << ::testing::PrintToString(testsupport::Listing(Directory()));
    EXPECT_EQ(ReadBytes(File()), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnopenableFileTest, ::testing::ValuesIn(kUnopenable),
                         [](const auto& info) { return std::string(info.param.name); });

bool ModeReadOnly(const fs::path& file) {
    HandToTheRunner(file);
    return ::chmod(file.c_str(), 0400) == 0;
}
// The flag binds root too, so this case runs with full privileges. Setting it takes root and a
// file system that knows it; when the command fails the case is skipped.
bool Immutable(const fs::path& file) {
    return RunningAsRoot() && std::system(("chattr +i '" + file.string() + "' 2>/dev/null").c_str()) == 0;
}
// The file itself stays writable. What fails is creating or removing files next to it, such as the
// log, and the runner needs to own both for the modes to apply to it as owner.
bool ReadOnlyFolder(const fs::path& file) {
    HandToTheRunner(file, true);
    return ::chmod(file.parent_path().c_str(), 0555) == 0;
}
// Mode 0644 lets other accounts read root's file but not write it, unlike the 0600 above, where
// nothing can be shown at all.
bool AnotherUsersReadableFile(const fs::path& file) { return RunningAsRoot() && ::chmod(file.c_str(), 0644) == 0; }

// Each row needs its own remedy, so the wording tells the causes apart: an owner can change the
// mode, the flag needs chattr, and a foreign file needs a new owner.
const FileCase kReadOnly[] = {
    {"Mode0400", ModeReadOnly, true, "chmod u+w"},
    {"Immutable", Immutable, false, "chattr -i"},
    {"ReadOnlyFolder", ReadOnlyFolder, true, "cannot be written"},
    {"AnotherUsersReadableFile", AnotherUsersReadableFile, true, "sudo chown"},
};

class ReadOnlyFileTest : public StoreFaultsTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(ReadOnlyFileTest, ShowsTheProgressAndSaysNothingNewIsSaved) {
    const FileCase& row = GetParam();
    if (!row.prepare(File())) GTEST_SKIP() << "this machine cannot make the case";
    const std::string before = ReadBytes(File());
    StoreHelperRun run;
    ASSERT_TRUE(RunStoreHelper(
        AsTheRunner(row, {"open-progress", Directory().string(), "find", "gold", "find", "highscore", "write", "gold",
                          "122", "find", "gold", "saved", "gold", "saved", "highscore"}),
        run));
    // The stored progress shows, the game sees its own write, and only that write is
    // unsaved.
    const std::vector<std::string> replies = {"store sqlite",       "found gold 120", "found highscore 31",
                                              "wrote gold 122",     "found gold 122", "saved gold no",
                                              "saved highscore yes"};
    std::vector<std::string> got = run.Replies();
    if (row.unprivileged) got.erase(got.begin());  // what the helper runs as
    EXPECT_EQ(got, replies) << run.transcript;
    EXPECT_TRUE(run.Logged(row.advice)) << "no advice \"" << row.advice << "\"; " << run.transcript;
    EXPECT_TRUE(run.Logged("new progress will not be saved"))
        << "no word that new progress is not saved; " << run.transcript;
    for (const char* jargon : {"readonly database", "disk I/O error", "attempt to"}) {
        EXPECT_FALSE(run.Logged(jargon)) << "database jargon: " << jargon << "; " << run.transcript;
    }
    EXPECT_EQ(ReadBytes(File()), before);
    EXPECT_TRUE(NothingMovedAside(Directory()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadOnlyFileTest, ::testing::ValuesIn(kReadOnly),
                         [](const auto& info) { return std::string(info.param.name); });

// A disk that refuses every write for a while: the file-size limit makes each write
// past its first bytes fail, as a full disk would.
TEST_F(StoreFaultsTest, AWriteThatFailedIsKeptApartAndRetriedUntilItIsOnDisk) {
    StoreHelperRun run;
    ASSERT_TRUE(RunStoreHelper(
        {"open", File().string(), "file-size-limit", "1", "write", "rubyTaskComplete", "1", "write", "gold", "121",
         "find", "rubyTaskComplete", "saved", "rubyTaskComplete", "committed-within", "400",
         // The same value again while the disk is still full is not dropped either.
         "write", "rubyTaskComplete", "1", "file-size-limit", "none", "committed-within", "10000", "saved",
         "rubyTaskComplete", "saved", "gold", "close", "open", File().string(), "find", "rubyTaskComplete", "find",
         "gold"},
        run));
    const std::vector<std::string> replies = {
        "store sqlite",
        "file-size-limit 1",
        "wrote rubyTaskComplete 1",
        "wrote gold 121",
        "found rubyTaskComplete 1",   // the game sees its own write
        "saved rubyTaskComplete no",  // a write the disk refused is not saved
        "committed no",               // not on a full disk
        "wrote rubyTaskComplete 1",
        "file-size-limit none",
        "committed yes",  // once the disk has room
        "saved rubyTaskComplete yes",
        "saved gold yes",
        "closed",
        "store sqlite",
        "found rubyTaskComplete 1",
        "found gold 121",  // both on disk
    };
    EXPECT_EQ(run.Replies(), replies) << run.transcript;
    EXPECT_TRUE(run.Logged("the disk is full")) << "no plain word about the full disk; " << run.transcript;
}

// Another program holds the write lock the whole time: every write returns, and a
// kill while it still holds the lock loses none of them.
TEST_F(StoreFaultsTest, WritesToABusyFileSurviveAKillWhileItIsBusy) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    {
        testsupport::ChildProgram writer("the store helper", testsupport::StoreHelperProgram(),
                                         {"open", File().string(), "write-each", "totalskeletonkilled", "1", "300",
                                          "write", "gold", "999", "saved", "gold", "hold"});
        ASSERT_TRUE(writer.Started());
        ASSERT_TRUE(writer.WaitForLine("holding", testsupport::kStoreHelperLimit)) << "the writes never returned";
        const std::vector<std::string>& lines = writer.Lines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "wrote totalskeletonkilled 300"), lines.end())
            << writer.Transcript();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "saved gold yes"), lines.end())
            << "a journalled write says it is unsaved; " << writer.Transcript();
        writer.Signal(SIGKILL);
        int status = 0;
        ASSERT_TRUE(writer.WaitForExit(testsupport::kStoreHelperLimit, status));
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << testsupport::DescribeStatus(status);
    }

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    auto reopened = SqliteStore::Open(File());
    EXPECT_EQ(reopened->Find("totalskeletonkilled"), 300);
    EXPECT_EQ(reopened->Find("gold"), 999);
    ASSERT_TRUE(reopened->WaitUntilCommitted(std::chrono::seconds(10)));
    reopened.reset();
    EXPECT_EQ(ReadBytes(SqliteStore::JournalOf(File())), "") << "a clean close leaves nothing to redo";
}

// While another program holds the file, far more changes pile up than the store's
// thread takes at a time; once the file is free they are committed in the order
// they were made, so each key ends at its latest value.
TEST_F(StoreFaultsTest, ABacklogFromABusyFileIsCommittedInOrder) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const char* const keys[] = {"gold", "totalskeletonkilled", "totalsquidkilled", "highscore", "gamesplayed"};
    constexpr int kWrites = 60000;
    auto store = SqliteStore::Open(File());
    ASSERT_NE(store, nullptr);
    // Each of the five keys is written 12000 times in turn, so a change committed out of order
    // could leave a key at an older value.
    for (int i = 1; i <= kWrites; ++i) store->Write(keys[i % 5], i);
    // Must time out, as the other connection still holds the lock; otherwise the test would not
    // have built up a backlog.
    EXPECT_FALSE(store->WaitUntilCommitted(std::chrono::milliseconds(300))) << "committed past another's lock";
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_TRUE(store->WaitUntilCommitted(std::chrono::seconds(60)));
    for (const char* key : keys) EXPECT_TRUE(store->Saved(key)) << key << " is not at its latest value on disk";
    store.reset();
    EXPECT_EQ(ReadBytes(SqliteStore::JournalOf(File())), "") << "a clean close leaves nothing to redo";
    auto reopened = SqliteStore::Open(File());
    ASSERT_NE(reopened, nullptr);
    // The last write to key k is the largest i up to 60000 with i % 5 == k. For k = 1 that is
    // 60000 - 59999 % 5 = 59996, and for k = 0 it is 60000 itself.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(reopened->Find(keys[k]), kWrites - (kWrites - k) % 5) << keys[k];
}

TEST_F(StoreFaultsTest, ASecondCopyReadsTheSameProgressAndSaysTheGameIsRunning) {
    auto first = SqliteStore::Open(File());
    ASSERT_FALSE(first->ReadOnly());
    first->Write("gold", 130);
    // The second copy reads the file, so the 130 has to be committed before it opens.
    ASSERT_TRUE(first->WaitUntilCommitted(std::chrono::seconds(10)));

    Log::Capture log;
    auto second = SqliteStore::Open(File());
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->ReadOnly());
    EXPECT_EQ(second->Find("gold"), 130);
    EXPECT_TRUE(log.Contains("already running")) << ::testing::PrintToString(log.Lines());
    // This write goes to the copy that may not save. After both have closed, gold must still be
    // 130 and not 1.
    second->Write("gold", 1);
    second.reset();
    first.reset();
    EXPECT_EQ(SqliteStore::Open(File())->Find("gold"), 130);
    EXPECT_TRUE(NothingMovedAside(Directory()));
}

// Two copies of the game started at once on a folder with no progress yet: each
// either saves or says that another copy is running, and neither moves the other's
// file aside as damaged.
TEST(StoreRaceTest, TwoCopiesStartingOnAFreshFolderNeverMoveEachOthersFile) {
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TemporaryDirectory directory;
        const fs::path dataDir = directory.path() / "parry-pirate";
        const char* const keys[] = {"gold", "highscore"};
        std::vector<std::unique_ptr<testsupport::ChildProgram>> copies;
        for (const char* key : keys) {
            copies.push_back(std::make_unique<testsupport::ChildProgram>(
                std::string("the copy writing ") + key, testsupport::StoreHelperProgram(),
                std::vector<std::string>{"wait-for-go", "open-progress", dataDir.string(), "write", key, "7", "saved",
                                         key}));
            ASSERT_TRUE(copies.back()->Started());
        }
        // Both are loaded and wait; then they open the folder at the same moment.
        for (auto& copy : copies) ASSERT_TRUE(copy->WaitForLine("waiting", testsupport::kStoreHelperLimit));
        for (auto& copy : copies) ASSERT_TRUE(copy->Send("go\n", testsupport::kStoreHelperLimit));
        int savedCopies = 0;
        for (std::size_t index = 0; index < copies.size(); ++index) {
            testsupport::ChildProgram& copy = *copies[index];
            int status = 0;
            ASSERT_TRUE(copy.WaitForEnd(testsupport::kStoreHelperLimit, status));
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << testsupport::DescribeStatus(status) << "; " << copy.Transcript();
            const std::vector<std::string>& lines = copy.Lines();
            const std::string savedLine = std::string("saved ") + keys[index] + " yes";
            const bool saved = std::find(lines.begin(), lines.end(), savedLine) != lines.end();
            const bool told = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
                return line.rfind("log: ", 0) == 0 && line.find("already running") != std::string::npos;
            });
            ASSERT_TRUE(saved || told) << "a copy ran unsaved without saying why; " << copy.Transcript();
            savedCopies += saved ? 1 : 0;
        }
        EXPECT_GE(savedCopies, 1);
        EXPECT_TRUE(NothingMovedAside(dataDir)) << ::testing::PrintToString(testsupport::Listing(dataDir));
        auto store = SqliteStore::Open(dataDir / "progress.db");
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->Find("gold") == 7 || store->Find("highscore") == 7);
    }
}

struct StrangeValue {
    const char* name;
    const char* sql;  // what another program left under the key
};

const StrangeValue kStrange[] = {
    {"TooLargeGold", "9999999999999"},
    {"JustPast32Bits", "4294967297"},
    {"Huge", "1e300"},
    {"TextWithDigits", "'12abc'"},
    {"Fraction", "2.5"},
    {"Below32Bits", "-2147483649"},
};

class StrangeValueTest : public StoreFaultsTest, public ::testing::WithParamInterface<StrangeValue> {};

TEST_P(StrangeValueTest, ReadsAsTheDefaultAndIsLoggedOnce) {
    const StrangeValue& row = GetParam();
    {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
        // Spoils one key that exists and adds one that does not. The field is pasted in as an SQL
        // literal, which is why the text value brings its own quotes.
        const std::string sql = std::string("UPDATE progress SET value = ") + row.sql + " WHERE key = 'gold';" +
                                "INSERT INTO progress VALUES ('TutorialMarkers_ON', " + row.sql + ")";
        ASSERT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
        sqlite3_close(other);
    }
    Log::Capture log;
    auto store = SqliteStore::Open(File());
    EXPECT_EQ(store->Find("gold"), std::nullopt);
    EXPECT_EQ(store->Read("gold"), 0);
    // Asked with a default of 1, so the caller's default must come back and not a fixed 0.
    EXPECT_EQ(store->Read("TutorialMarkers_ON", 1), 1);
    EXPECT_EQ(store->Find("highscore"), 31);
    // Gold has been asked for twice by now, through Find and Read, and may still have only one
    // line in the log.
    int goldLines = 0;
    for (const std::string& line : log.Lines()) goldLines += line.find("\"gold\"") != std::string::npos ? 1 : 0;
    EXPECT_EQ(goldLines, 1) << ::testing::PrintToString(log.Lines());
    // The game writing the key again puts a sound value back.
    store->Write("gold", 4);
    // The store is closed first, so the 4 is read from the file, where it must have replaced the
    // strange value.
    store.reset();
    EXPECT_EQ(SqliteStore::Open(File())->Find("gold"), 4);
}

INSTANTIATE_TEST_SUITE_P(Kinds, StrangeValueTest, ::testing::ValuesIn(kStrange),
                         [](const auto& info) { return std::string(info.param.name); });

// Found by the store fuzzer: the database finds the table "PROGRESS" under the name
// progress, so its values are the player's.
TEST(StoreJournalTest, ATableNamedInCapitalsIsReadAndWritten) {
    TemporaryDirectory directory;
    const fs::path file = directory.path() / "progress.db";
    {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        // SQLite ignores the case of ASCII letters in table names, so its statements on progress
        // reach this table. A check that compared the spelling exactly would take the file for a
        // foreign one.
        ASSERT_EQ(sqlite3_exec(other,
                               "PRAGMA journal_mode = WAL; PRAGMA application_id = 1348563570;"
                               "CREATE TABLE PROGRESS (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
                               "WITHOUT ROWID; INSERT INTO PROGRESS VALUES ('gold', 120)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(other);
        sqlite3_close(other);
    }
    {
        auto store = SqliteStore::Open(file);
        EXPECT_EQ(store->Find("gold"), 120);
        // Adds a key that the table does not have yet, which shows that writes reach the
        // capitalised table as well as reads.
        store->Write("highscore", 7);
    }
    auto reopened = SqliteStore::Open(file);
    EXPECT_EQ(reopened->Find("gold"), 120);
    EXPECT_EQ(reopened->Find("highscore"), 7);
}

// An earlier version made the table and stamped the file in two commits; a start
// killed between them left a progress table without the stamp, which is still ours.
TEST(StoreJournalTest, AProgressTableWithoutItsStampIsKeptAndStamped) {
    TemporaryDirectory directory;
    const fs::path file = directory.path() / "progress.db";
    {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        // No application id is set, so that field of the header stays zero. A file with a
        // different, nonzero id is another program's and is moved aside; one without an id but
        // with this table must be kept.
        ASSERT_EQ(sqlite3_exec(other,
                               "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
                               "WITHOUT ROWID; INSERT INTO progress VALUES ('gold', 33)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(other);
    }
    Log::Capture log;
    { EXPECT_EQ(SqliteStore::Open(file)->Find("gold"), 33); }
    EXPECT_TRUE(NothingMovedAside(directory.path())) << ::testing::PrintToString(log.Lines());
    // The store above was a temporary and has closed, so its changes are in the main file when the
    // bytes are read.
    const std::string bytes = ReadBytes(file);
    // The stamp fills bytes 68 to 71, so the file needs at least 72 bytes for the comparison
    // below.
    ASSERT_GE(bytes.size(), 72u);
    EXPECT_EQ(bytes.substr(68, 4), std::string("Parr")) << "the file now carries the game's stamp";
}

TEST(StoreJournalTest, ATornLastRecordIsDroppedAndTheRestIsKept) {
    TemporaryDirectory directory;
    const fs::path file = directory.path() / "progress.db";
    { SqliteStore::Open(file)->Write("gold", 1); }
    // A record is P, the length of the key, a colon, key=value and a line end: 4 for gold, 9 for
    // highscore. The last one has no line end, so its 9 might be the start of a longer number such
    // as 95 and cannot be used.
    testsupport::WriteBytes(SqliteStore::JournalOf(file), "P4:gold=17\nP9:highscore=40\nP4:gold=9");
    Log::Capture log;
    auto store = SqliteStore::Open(file);
    // The journal's 17 must win over the 1 in the database, and the torn 9 must not replace it.
    EXPECT_EQ(store->Find("gold"), 17);
    EXPECT_EQ(store->Find("highscore"), 40);
    // Closing and opening once more checks that the recovered values were carried into the
    // database and do not depend on the planted journal.
    store.reset();
    auto reopened = SqliteStore::Open(file);
    EXPECT_EQ(reopened->Find("gold"), 17);
    EXPECT_EQ(reopened->Find("highscore"), 40);
}

}  // namespace
