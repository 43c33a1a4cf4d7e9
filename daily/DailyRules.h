// The rules of the daily features as plain functions over dates and values: the seed of a
// day's challenge, the month's grid of week rows, the bonus series and when it is due, and
// how a repeated win of a day is kept. The calendar, the challenge and the bonus apply them.
#pragma once

#include <optional>
#include <vector>

#include "fx/Technical.h"

namespace daily {

// The seed of the challenge of a date: year x 12 + month x 31 + day. Two dates may share
// one (25 January 2020 and 13 January 2021 both give 24296).
constexpr int DailySeed(int year, int month, int day) { return year * 12 + month * 31 + day; }
// The complexity of every daily deal.
constexpr int DAILY_COMPLEXITY = 40;

// Days since 1 January of year 1 (that day is 0), proleptic Gregorian calendar.
long DayNumber(const fx::DateTime& date);
// 0 for Monday ... 6 for Sunday.
int Weekday(const fx::DateTime& date);
// The same day of the month one calendar month earlier or later; a day that the other
// month lacks becomes its last day.
fx::DateTime AddMonths(const fx::DateTime& date, int months);

// Where each day of a month sits in the calendar: rows run Monday to Sunday, a new row
// starts after every Sunday, so a month needs four to six rows.
struct DayCell {
    int day;
    int row;
    int column;  // 0 Monday ... 6 Sunday
};
struct MonthGrid {
    std::vector<DayCell> cells;  // day 1 first
    int rows = 0;
};
MonthGrid BuildMonthGrid(int year, int month);
// How many days of the month can be chosen: up to today in the current month, all of an
// earlier one.
int ClickableDays(int year, int month, bool isCurrentMonth, int today);

// ---- The daily bonus ----
enum class SeriesEnters { Day1 = 0, Day2 = 1, Day3 = 2, Day4 = 3, Day5 = 4, DayFinal = 5 };
constexpr int SERIES_STEPS = 6;
// The coins paid for a claim at each step: 50, 100, ... 300.
int RewardOf(SeriesEnters step);
std::optional<SeriesEnters> StepFromNumber(int number);

// Whether a bonus is due on `today` (the internet date) after a last claim on `latest`:
// never before the internet date is known; always for a player who never claimed; else on
// any later day than the last claim. A player who comes back after a gap is offered it
// again (the series then starts anew), and a clock set back can never pay twice.
bool IsBonusDue(std::optional<fx::DateTime> latest, std::optional<fx::DateTime> today);
// The step a claim on `today` reaches: the next one on the day after the last claim (the
// final step repeats), the first after a gap or for a first claim.
SeriesEnters StepOfClaim(std::optional<fx::DateTime> latest, std::optional<SeriesEnters> last,
                         const fx::DateTime& today);

// ---- A repeated win of a day ----
struct DayResult {
    bool isOnTime = false;
    int steps = 0;
    float time = 0;
};
struct MergedResult {
    DayResult result;    // what is stored for the day after this win
    bool write = false;  // whether it changed
    bool crown = false;  // whether this win earns a crown
};
// The better of the two results is kept (fewer seconds; at the same time fewer moves); a
// stored on-time win stays on time; a day earns its crown once, so replaying a won day
// cannot raise the crowns.
MergedResult MergeDayResult(std::optional<DayResult> stored, const DayResult& won);

}  // namespace daily
