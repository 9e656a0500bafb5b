/*
 * Converts between calendar dates, the number YYYYMMDD and a count of days since 1970, and uses
 * the count to keep a ring of 30 saved days. A day leads to its count, the count modulo 30 to a
 * slot, and the slot to four store keys; the seed comes straight from the number. The day stored
 * in a slot tells whose figures it holds. DaysSinceEpoch and SlotOf check nothing, so the
 * functions that use the store call IsDay first.
 */
#include "state/DailyVoyage.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/store/KeyValueStore.h"

namespace game::DailyVoyage {

namespace {
// The lower bound keeps day counts at 0 or more, so the remainder in SlotOf is never negative; the
// upper one keeps years to four digits.
constexpr int kFirstYear = 1970;
constexpr int kLastYear = 9999;

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a Gregorian date, counted in 400-year eras of years that
// start in March, so that the leap day ends its year.
std::int64_t CivilToDays(int year, int month, int dayOfMonth) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = year / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t monthFromMarch = month > 2 ? month - 3 : month + 9;
    // The division gives the days before a month counted from March: 0, 31, 61, 92 and so on. For
    // 2024-02-29 the month is 11 of year 2023, so 1685 / 5 + 29 - 1 = 365, and the function
    // returns 5 * 146097 + 8765 - 719468 = 19782.
    const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + dayOfMonth - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Gives -1 for empty text or a character that is no digit, which DayFromDate then refuses as out
// of range. The loop comes first because from_chars would accept a leading minus and stop quietly
// at a later stray character.
int ParseDigits(std::string_view text) {
    int value = -1;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') return -1;
    }
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::uint64_t Mix(std::uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::string SlotKey(int slot, const char* field) { return "daily" + std::to_string(slot) + "_" + field; }

// Zero needs its own test: DayFromDate refuses it, value_or turns that into 0, and 0 == 0 would
// pass.
bool IsDay(int day) { return DayFromDate(day / 10000, day / 100 % 100, day % 100).value_or(0) == day && day != 0; }
}  // namespace

std::optional<int> DayFromDate(int year, int month, int dayOfMonth) {
    // The month is tested before DaysInMonth, which uses it as an array index.
    if (year < kFirstYear || year > kLastYear || month < 1 || month > 12 || dayOfMonth < 1 ||
        dayOfMonth > DaysInMonth(year, month)) {
        return std::nullopt;
    }
    return year * 10000 + month * 100 + dayOfMonth;
}

std::optional<int> ParseDay(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const int year = ParseDigits(text.substr(0, 4));
    const int month = ParseDigits(text.substr(5, 2));
    const int dayOfMonth = ParseDigits(text.substr(8, 2));
    return DayFromDate(year, month, dayOfMonth);
}

std::string DayText(int day) {
    if (!IsDay(day)) return "?";
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day / 10000, day / 100 % 100, day % 100);
    return text;
}

std::int64_t DaysSinceEpoch(int day) { return CivilToDays(day / 10000, day / 100 % 100, day % 100); }

int DayFromDaysSinceEpoch(std::int64_t days) {
    days = std::clamp<std::int64_t>(days, 0, CivilToDays(kLastYear, 12, 31));
    const std::int64_t z = days + 719468;
    const std::int64_t era = z / 146097;
    const std::int64_t dayOfEra = z - era * 146097;
    // Takes out the leap days already passed, so that the division counts whole years. On an era's
    // last day, 146096 - 100 + 4 - 1 = 145999 gives year 399; without the last term, 146000 would
    // give 400.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    const int dayOfMonth = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    const int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return year * 10000 + month * 100 + dayOfMonth;
}

std::uint64_t Seed(int day) {
    // A salt of the game's own, so that the day's voyage is not seed YYYYMMDD.
    constexpr std::uint64_t kSalt = 0x4461696C79566F79ull;
    return Mix(kSalt ^ static_cast<std::uint64_t>(day)) >> 11;
}

std::string DayKey(int slot) { return SlotKey(slot, "Day"); }
std::string ScoreKey(int slot) { return SlotKey(slot, "Score"); }
std::string KillsKey(int slot) { return SlotKey(slot, "Kills"); }
std::string BestKey(int slot) { return SlotKey(slot, "Best"); }

// Any 30 days in a row get 30 different slots. 2024-02-29 is day 19782 and 19782 % 30 is 12, so
// its slot is 13.
int SlotOf(int day) { return static_cast<int>(DaysSinceEpoch(day) % kHistoryDays) + 1; }

std::vector<std::string> AllKeys() {
    std::vector<std::string> keys;
    for (int slot = 1; slot <= kHistoryDays; ++slot) {
        for (const std::string& key : {DayKey(slot), ScoreKey(slot), KillsKey(slot), BestKey(slot)}) {
            keys.push_back(key);
        }
    }
    return keys;
}

std::optional<DayRecord> RecordOf(const platform::KeyValueStore& store, int day) {
    if (!IsDay(day)) return std::nullopt;
    const int slot = SlotOf(day);
    if (store.Read(DayKey(slot)) != day) return std::nullopt;
    return DayRecord{day, store.Read(ScoreKey(slot)), store.Read(KillsKey(slot)), store.Read(BestKey(slot))};
}

std::vector<DayRecord> History(const platform::KeyValueStore& store, int today) {
    std::vector<DayRecord> history;
    if (!IsDay(today)) return history;
    const std::int64_t newest = DaysSinceEpoch(today);
    for (int slot = 1; slot <= kHistoryDays; ++slot) {
        // A day saved under another slot's key is skipped too, so no day can be listed twice;
        // IsDay goes first because SlotOf needs a valid day.
        const int day = store.Read(DayKey(slot));
        // A day from a clock set ahead, or older than the history's days, is not shown.
        if (!IsDay(day) || SlotOf(day) != slot) continue;
        const std::int64_t age = newest - DaysSinceEpoch(day);
        if (age < 0 || age >= kHistoryDays) continue;
        history.push_back({day, store.Read(ScoreKey(slot)), store.Read(KillsKey(slot)), store.Read(BestKey(slot))});
    }
    // The days usually wrap from slot 30 to slot 1 somewhere in the history, so slot order is not
    // date order.
    std::sort(history.begin(), history.end(),
              [](const DayRecord& left, const DayRecord& right) { return left.day > right.day; });
    return history;
}

Finished RecordFinished(platform::KeyValueStore& store, int day, int score, int kills) {
    Finished finished;
    if (!IsDay(day)) return finished;
    const int slot = SlotOf(day);
    if (const std::optional<DayRecord> kept = RecordOf(store, day)) {
        finished.record = *kept;
        if (score > kept->best) {
            finished.record.best = score;
            store.Write(BestKey(slot), score);
        }
        return finished;
    }
    finished.official = true;
    finished.record = {day, score, kills, score};
    // While the day is 0, RecordOf finds nothing here, so a voyage cut off before the last write
    // counts as not played and the next one finished becomes official.
    store.Write(DayKey(slot), 0);
    store.Write(ScoreKey(slot), score);
    store.Write(KillsKey(slot), kills);
    store.Write(BestKey(slot), score);
    store.Write(DayKey(slot), day);
    return finished;
}

}  // namespace game::DailyVoyage
