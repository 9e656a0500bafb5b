/*
 * Runs one set of expectations against the in-memory store and the SQLite store, so that either
 * can stand behind the same interface. Each maker type builds one kind of store, and the fixture
 * is a template over the maker. GoogleTest creates a new fixture for each test, so every test
 * starts with an empty store of its own. The test bodies see only KeyValueStore and cannot depend
 * on which store they got.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "support/TemporaryDirectory.h"

// What the game relies on from any saved-progress store, run against each of them.

namespace {

using platform::KeyValueStore;

class MemoryStoreMaker {
public:
    std::unique_ptr<KeyValueStore> Make() { return std::make_unique<platform::MemoryStore>(); }
};

class SqliteStoreMaker {
public:
    std::unique_ptr<KeyValueStore> Make() { return platform::SqliteStore::Open(directory_.path() / "progress.db"); }

private:
    testsupport::TemporaryDirectory directory_;
};

template <class Maker>
class KeyValueStoreContract : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so store() never dereferences a
    // null pointer when opening failed.
    void SetUp() override {
        store_ = maker_.Make();
        ASSERT_NE(store_, nullptr);
    }

    KeyValueStore& store() { return *store_; }

private:
    // The maker must be declared before the store: members are destroyed in reverse order, so the
    // SQLite store is gone before the temporary directory holding its file.
    Maker maker_;
    std::unique_ptr<KeyValueStore> store_;
};

using Stores = ::testing::Types<MemoryStoreMaker, SqliteStoreMaker>;

// Puts the store's name into the test names in place of an index. A further maker needs its own
// branch here, or it would be called SqliteStore too.
class StoreNames {
public:
    template <class T>
    static std::string GetName(int) {
        if (std::is_same_v<T, MemoryStoreMaker>) return "MemoryStore";
        return "SqliteStore";
    }
};

TYPED_TEST_SUITE(KeyValueStoreContract, Stores, StoreNames);

// Reading with a default must leave no trace: the marker key gives 1 and then -7, each time the
// default just passed. Find tells a missing key apart from a stored 0, which Read without a
// default cannot.
TYPED_TEST(KeyValueStoreContract, MissingKeyGivesZeroOrTheDefault) {
    KeyValueStore& store = this->store();
    EXPECT_EQ(store.Read("gold"), 0);
    EXPECT_EQ(store.Read("TutorialMarkers_ON", 1), 1);
    EXPECT_EQ(store.Read("TutorialMarkers_ON", -7), -7);
    EXPECT_EQ(store.Find("gold"), std::nullopt);
    // Asking does not create the key.
    EXPECT_EQ(store.Read("gold", 3), 3);
}

struct StoredValue {
    const char* name;
    int value;
};

// The extremes of int are included so that a store that narrows or clips its values fails.
const StoredValue kValues[] = {
    {"zero", 0},       {"one", 1},       {"minusOne", -1}, {"hundred", 100},
    {"large", 123456}, {"max", INT_MAX}, {"min", INT_MIN}, {"nearMin", INT_MIN + 1},
};

// The default passed along always differs from the stored value, 2 for the row holding 1 and 1 for
// the others, so a store that returned the default would be caught.
TYPED_TEST(KeyValueStoreContract, ReadSeesTheWrittenValueOverAnyDefault) {
    KeyValueStore& store = this->store();
    for (const StoredValue& row : kValues) {
        const std::string key = std::string("key_") + row.name;
        store.Write(key, row.value);
        EXPECT_EQ(store.Read(key), row.value) << row.name;
        // A stored 0 is not "missing": switching the markers off must stick.
        EXPECT_EQ(store.Read(key, row.value == 1 ? 2 : 1), row.value) << row.name;
        EXPECT_EQ(store.Find(key), row.value) << row.name;
    }
    // A second pass once all keys exist shows that no later write disturbed an earlier one.
    for (const StoredValue& row : kValues) {
        EXPECT_EQ(store.Read(std::string("key_") + row.name), row.value) << row.name << " after the others";
    }
}

TYPED_TEST(KeyValueStoreContract, OverwriteKeepsOnlyTheLatestValue) {
    KeyValueStore& store = this->store();
    // The history repeats a value (9, 9), passes through 0 and returns to an earlier value (5), so
    // each kind of overwrite is met; the last entry, 2, must survive the write to another key.
    const std::vector<int> history = {5, 9, 9, 0, -100, 5, INT_MAX, 2};
    for (int value : history) {
        store.Write("gold", value);
        EXPECT_EQ(store.Read("gold"), value);
    }
    store.Write("highscore", 40);
    EXPECT_EQ(store.Read("gold"), 2);
    EXPECT_EQ(store.Read("highscore"), 40);
}

TYPED_TEST(KeyValueStoreContract, KeysAreCaseSensitive) {
    KeyValueStore& store = this->store();
    store.Write("gold", 1);
    store.Write("Gold", 2);
    store.Write("GOLD", 3);
    EXPECT_EQ(store.Read("gold"), 1);
    EXPECT_EQ(store.Read("Gold"), 2);
    EXPECT_EQ(store.Read("GOLD"), 3);
    EXPECT_EQ(store.Find("gOLD"), std::nullopt);
}

// The keys hold quotes, SQL fragments, spaces, wildcards, non-ASCII letters, nothing at all and a
// NUL byte. The length 10 (3 + 1 + 6) is given because a string built from the bare literal would
// end at the NUL; the later lookup of "nul" shows that the store does not cut the key there
// either.
TYPED_TEST(KeyValueStoreContract, KeysAreStoredVerbatim) {
    KeyValueStore& store = this->store();
    const std::vector<std::string> keys = {
        "it's",   "say \"hi\"",     "a;b",  "x'); DROP TABLE progress; --", "\" OR 1=1 --", "",
        " gold ", "percent%_under", "ключ", std::string("nul\0inside", 10), "gold",
    };
    // Values count from 1, so each key has a value of its own and two keys that were merged would
    // show.
    for (std::size_t i = 0; i < keys.size(); ++i) store.Write(keys[i], static_cast<int>(i) + 1);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(store.Find(keys[i]), static_cast<int>(i) + 1) << "key \"" << keys[i] << "\"";
    }
    // Near misses of those keys were never written.
    for (const char* neighbour : {"its", "a", "x", "gold  ", "nul"}) {
        EXPECT_EQ(store.Find(neighbour), std::nullopt) << neighbour;
    }
}

TYPED_TEST(KeyValueStoreContract, OwnedFlagKeysStayApart) {
    KeyValueStore& store = this->store();
    // Odd numbers store 1 and even ones 0, so weapon1 and weapon10 hold different values, and Find
    // must report the zeros as stored, not as missing.
    for (int n = 1; n <= 18; ++n) store.Write("weapon" + std::to_string(n) + "_Owned", n % 2);
    for (int n = 1; n <= 18; ++n) {
        EXPECT_EQ(store.Find("weapon" + std::to_string(n) + "_Owned"), n % 2) << "weapon " << n;
    }
    EXPECT_EQ(store.Find("weapon0_Owned"), std::nullopt);
    EXPECT_EQ(store.Find("weapon01_Owned"), std::nullopt);
}

// The game's task check writes a flag once and again only after the count moved: the
// count must move with every write that changes a value (a new key, another value),
// whichever key it is, and may stay put for a write of the value already held.
TYPED_TEST(KeyValueStoreContract, ChangeCountMovesWithEveryChangedValue) {
    KeyValueStore& store = this->store();
    const std::optional<std::uint64_t> start = store.ChangeCount();
    // The count is optional in the interface; without this check a store that reported none would
    // reach the comparisons below with empty values.
    ASSERT_TRUE(start.has_value());
    store.Write("rubyTaskComplete", 1);
    const std::optional<std::uint64_t> afterNewKey = store.ChangeCount();
    EXPECT_NE(afterNewKey, start);
    store.Write("rubyTaskComplete", 1);
    // Both stores are held to an unchanged count when the same value is written again.
    EXPECT_EQ(store.ChangeCount(), afterNewKey);
    store.Write("gold", 0);  // a new key, even with the value a missing key reads as
    const std::optional<std::uint64_t> afterGold = store.ChangeCount();
    EXPECT_NE(afterGold, afterNewKey);
    store.Write("rubyTaskComplete", 0);
    EXPECT_NE(store.ChangeCount(), afterGold);
}

}  // namespace
