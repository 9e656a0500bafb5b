/*
 * Runs the cache on string keys and records, through its release callback, what it lets go and in
 * which order. The first test replays key sequences from a table and compares both the released
 * and the remaining entries. The second covers the two ways of emptying the cache, Clear and
 * destruction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/sdl/LruCache.h"

namespace {

TEST(LruCache, ForgetsTheLeastRecentlyUsedEntryBeyondItsCapacity) {
    struct Case {
        const char* name;
        std::size_t capacity;
        // Keys in order: a key not yet held is stored, a held one is looked up.
        std::vector<std::string> uses;
        std::vector<std::string> kept;
        std::vector<std::string> released;  // in the order they were let go
    };
    const Case cases[] = {
        {"within capacity nothing goes", 3, {"a", "b", "c"}, {"a", "b", "c"}, {}},
        {"the oldest goes first", 3, {"a", "b", "c", "d"}, {"b", "c", "d"}, {"a"}},
        {"a lookup makes an entry recent", 3, {"a", "b", "c", "a", "d"}, {"a", "c", "d"}, {"b"}},
        {"several go in age order", 2, {"a", "b", "c", "d", "e"}, {"d", "e"}, {"a", "b", "c"}},
        {"capacity one keeps the newest", 1, {"a", "b", "b", "c"}, {"c"}, {"a", "b"}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::vector<std::string> released;
        backend::LruCache<std::string> cache(testCase.capacity,
                                             [&released](std::string& value) { released.push_back(value); });
        for (const std::string& key : testCase.uses) {
            // Find also makes the entry recent: in a, b, c, a, d the second a is found and moves
            // ahead, so storing d pushes out b.
            if (std::string* value = cache.Find(key)) {
                EXPECT_EQ(*value, key);
            } else {
                cache.Insert(key, key);
            }
        }
        // Compared while the cache still lives, because its destructor passes the remaining
        // entries to the same callback.
        EXPECT_EQ(released, testCase.released);
        EXPECT_EQ(cache.size(), testCase.kept.size());
        for (const std::string& key : testCase.kept) EXPECT_NE(cache.Find(key), nullptr) << key << " was forgotten";
    }
}

TEST(LruCache, ClearingAndDestroyingReleaseEveryEntry) {
    // Declared outside the block so that it outlives the cache, whose destructor still appends to
    // it.
    std::vector<int> released;
    {
        backend::LruCache<int> cache(4, [&released](int& value) { released.push_back(value); });
        cache.Insert("one", 1);
        cache.Insert("two", 2);
        cache.Clear();
        EXPECT_EQ(cache.size(), 0u);
        EXPECT_EQ(cache.Find("one"), nullptr);
        EXPECT_EQ(released.size(), 2u);
        cache.Insert("three", 3);
    }
    // Clear lets the newest go first, 2 before 1; 3 follows when the block ends.
    EXPECT_EQ(released, (std::vector<int>{2, 1, 3}));
}

}  // namespace
