#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class KeyValueStore;
}

namespace game {

// The voyage of the day: one run a day whose enemies come from the date alone, the
// same for every copy of the game. A day is written as the number YYYYMMDD (UTC), as
// the saved progress keeps it; 0 is no day. The frame loop reads the day and hands it
// to the game (`GameManager::today`); nothing here reads a clock.
namespace DailyVoyage {

// How many days the history keeps: one saved slot for each.
inline constexpr int kHistoryDays = 30;

// A calendar day from 1970-01-01 to 9999-12-31 as YYYYMMDD, or nothing.
std::optional<int> DayFromDate(int year, int month, int dayOfMonth);
// "YYYY-MM-DD" as written on the command line and the console, or nothing for
// anything else (another layout, a month 13, a February 30).
std::optional<int> ParseDay(std::string_view text);
// The day as "YYYY-MM-DD"; "?" for something that is no day.
std::string DayText(int day);
// Days since 1970-01-01, and back. The day must be a valid one.
std::int64_t DaysSinceEpoch(int day);
// The day `days` after 1970-01-01 (clamped to the days above).
int DayFromDaysSinceEpoch(std::int64_t days);

// The random seed of the day's voyage: from the date alone. Below 2^53, so that it
// reads back exactly from the console's JSON.
std::uint64_t Seed(int day);

// The saved keys of history slot `slot` (1 to kHistoryDays): the day it holds, the
// score and kills of that day's official voyage (its first finished one), and the
// day's best score over all its voyages. A day always lands in the same slot, so
// the slot of a day 30 days older is simply taken over.
std::string DayKey(int slot);
std::string ScoreKey(int slot);
std::string KillsKey(int slot);
std::string BestKey(int slot);
int SlotOf(int day);
// Every key of every slot, in slot order.
std::vector<std::string> AllKeys();

// One day of the history.
struct DayRecord {
    int day = 0;
    int score = 0;  // of the day's official voyage
    int kills = 0;  // of the day's official voyage
    int best = 0;   // the day's best over all its voyages
};

// What a finished voyage became.
struct Finished {
    bool official = false;  // it was the day's first finished voyage
    DayRecord record;       // the day as it now stands
};

// The record of `day`, when the saved progress holds one.
std::optional<DayRecord> RecordOf(const platform::KeyValueStore& store, int day);
// The days of the last kHistoryDays up to `today` that hold a voyage, newest first.
std::vector<DayRecord> History(const platform::KeyValueStore& store, int today);
// Keeps a finished voyage of `day`: the day's first is its official one (score and
// kills kept); every voyage raises the day's best. The slot's old day is cleared
// before the new one is written, so a write cut short leaves no day with another's
// figures.
Finished RecordFinished(platform::KeyValueStore& store, int day, int score, int kills);

}  // namespace DailyVoyage

}  // namespace game
