#include "state/DailyVoyage.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/store/MemoryStore.h"

namespace {

namespace daily = game::DailyVoyage;

TEST(DailyVoyage, ReadsAndWritesOnlyRealCalendarDays) {
    struct Case {
        const char* text;
        std::optional<int> day;
    };
    const Case cases[] = {
        {"2027-01-02", 20270102},     {"1970-01-01", 19700101},     {"9999-12-31", 99991231},
        {"2028-02-29", 20280229},     {"2000-02-29", 20000229},     {"2100-02-29", std::nullopt},
        {"2027-02-29", std::nullopt}, {"2027-04-31", std::nullopt}, {"2027-13-01", std::nullopt},
        {"2027-00-10", std::nullopt}, {"1969-12-31", std::nullopt}, {"2027-1-2", std::nullopt},
        {"2027/01/02", std::nullopt}, {"+027-01-02", std::nullopt}, {"2027-01-02 ", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(daily::ParseDay(row.text), row.day) << row.text;
        if (row.day) {
            EXPECT_EQ(daily::DayText(*row.day), row.text);
        }
    }
    EXPECT_EQ(daily::DayText(0), "?");
    EXPECT_EQ(daily::DayText(20270230), "?");
}

TEST(DailyVoyage, CountsDaysAcrossMonthsYearsAndLeapDays) {
    struct Case {
        int day;
        long long sinceEpoch;
    };
    const Case cases[] = {{19700101, 0},     {19700102, 1},     {19710101, 365},   {20000301, 11017},
                          {20270102, 20820}, {20280229, 21243}, {20280301, 21244}, {99991231, 2932896}};
    for (const Case& row : cases) {
        EXPECT_EQ(daily::DaysSinceEpoch(row.day), row.sinceEpoch) << row.day;
        EXPECT_EQ(daily::DayFromDaysSinceEpoch(row.sinceEpoch), row.day) << row.sinceEpoch;
    }
    // Every day of four years, across a leap day, comes back as itself.
    for (long long days = 20000; days < 20000 + 4 * 366; ++days) {
        EXPECT_EQ(daily::DaysSinceEpoch(daily::DayFromDaysSinceEpoch(days)), days);
    }
}

TEST(DailyVoyage, TheSeedIsTheDaysAloneAndDiffersFromDayToDay) {
    EXPECT_EQ(daily::Seed(20270102), daily::Seed(20270102));
    EXPECT_NE(daily::Seed(20270102), daily::Seed(20270103));
    EXPECT_NE(daily::Seed(20270102), daily::Seed(20280102));
    // Exactly representable in the console's JSON numbers.
    EXPECT_LT(daily::Seed(20270102), 1ull << 53);
}

TEST(DailyVoyage, TheDaysFirstFinishedVoyageIsOfficialAndLaterOnesOnlyRaiseTheBest) {
    platform::MemoryStore store;
    const int day = 20270102;
    const daily::Finished first = daily::RecordFinished(store, day, 12, 11);
    EXPECT_TRUE(first.official);
    const daily::Finished worse = daily::RecordFinished(store, day, 5, 5);
    EXPECT_FALSE(worse.official);
    EXPECT_EQ(worse.record.best, 12);
    const daily::Finished better = daily::RecordFinished(store, day, 30, 30);
    EXPECT_FALSE(better.official);
    const auto kept = daily::RecordOf(store, day);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->score, 12);
    EXPECT_EQ(kept->kills, 11);
    EXPECT_EQ(kept->best, 30);
    // Another day is official in its own right.
    EXPECT_TRUE(daily::RecordFinished(store, 20270103, 1, 1).official);
}

TEST(DailyVoyage, TheHistoryHoldsTheLastThirtyDaysNewestFirst) {
    platform::MemoryStore store;
    const int today = 20270131;
    const long long newest = daily::DaysSinceEpoch(today);
    // Voyages on days 0 to 34 before today: only 0 to 29 can be kept.
    for (int age = 34; age >= 0; --age) {
        daily::RecordFinished(store, daily::DayFromDaysSinceEpoch(newest - age), age, age);
    }
    const auto history = daily::History(store, today);
    ASSERT_EQ(history.size(), 30u);
    EXPECT_EQ(history.front().day, today);
    EXPECT_EQ(history.back().day, daily::DayFromDaysSinceEpoch(newest - 29));
    for (std::size_t index = 1; index < history.size(); ++index) EXPECT_GT(history[index - 1].day, history[index].day);
    // The day thirty days older took over today's slot before today's voyage did.
    EXPECT_FALSE(daily::RecordOf(store, daily::DayFromDaysSinceEpoch(newest - 30)));

    // Seen from two weeks on, the older days have left it; a day ahead of the clock
    // is not shown either.
    EXPECT_EQ(daily::History(store, daily::DayFromDaysSinceEpoch(newest + 14)).size(), 16u);
    EXPECT_TRUE(daily::History(store, daily::DayFromDaysSinceEpoch(newest - 40)).empty());
    EXPECT_TRUE(daily::History(store, 0).empty());
}

TEST(DailyVoyage, AWriteCutShortNeverGivesADayAnotherDaysFigures) {
    // The slot's day is cleared first and written last: while its figures change,
    // the slot holds no day at all.
    class WatchingStore final : public platform::KeyValueStore {
    public:
        std::optional<int> Find(std::string_view key) const override { return inner.Find(key); }
        void Write(std::string_view key, int value) override {
            inner.Write(key, value);
            if (key != daily::DayKey(slot)) {
                EXPECT_EQ(inner.Read(daily::DayKey(slot)), 0) << key;
            }
        }
        bool Saved(std::string_view key) const override { return inner.Saved(key); }
        void ForEach(const std::function<void(std::string_view, int)>& visit) const override { inner.ForEach(visit); }

        platform::MemoryStore inner;
        int slot = daily::SlotOf(20270102);
    } store;
    store.inner.Write(daily::DayKey(store.slot), 20261203);  // thirty days before, in the same slot
    daily::RecordFinished(store, 20270102, 7, 6);
    EXPECT_EQ(store.Read(daily::DayKey(store.slot)), 20270102);
}

}  // namespace
