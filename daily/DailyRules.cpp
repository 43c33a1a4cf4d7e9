#include "daily/DailyRules.h"

#include <algorithm>

namespace daily {

long DayNumber(const fx::DateTime& date) {
    // Days before the year, then before the month, then the day.
    const long y = date.year - 1;
    long days = y * 365 + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < date.month; ++m) days += fx::DateTime::DaysInMonth(date.year, m);
    return days + date.day - 1;
}

int Weekday(const fx::DateTime& date) {
    // 1 January of year 1 was a Monday in the proleptic Gregorian calendar.
    return int(DayNumber(date) % 7);
}

fx::DateTime AddMonths(const fx::DateTime& date, int months) {
    int index = date.year * 12 + (date.month - 1) + months;
    fx::DateTime out = date;
    out.year = index / 12;
    out.month = index % 12 + 1;
    out.day = std::min(date.day, fx::DateTime::DaysInMonth(out.year, out.month));
    return out;
}

MonthGrid BuildMonthGrid(int year, int month) {
    MonthGrid grid;
    const int days = fx::DateTime::DaysInMonth(year, month);
    int row = 0;
    for (int d = 1; d <= days; ++d) {
        const int column = Weekday({year, month, d});
        grid.cells.push_back({d, row, column});
        if (column == 6 && d < days) ++row;  // after a Sunday the next row begins
    }
    grid.rows = days > 0 ? row + 1 : 0;
    return grid;
}

int ClickableDays(int year, int month, bool isCurrentMonth, int today) {
    const int days = fx::DateTime::DaysInMonth(year, month);
    return isCurrentMonth ? std::clamp(today, 0, days) : days;
}

int RewardOf(SeriesEnters step) { return 50 * (int(step) + 1); }

std::optional<SeriesEnters> StepFromNumber(int number) {
    if (number < 0 || number >= SERIES_STEPS) return std::nullopt;
    return SeriesEnters(number);
}

bool IsBonusDue(std::optional<fx::DateTime> latest, std::optional<fx::DateTime> today) {
    if (!today) return false;
    if (!latest) return true;
    return DayNumber(today->Date()) > DayNumber(latest->Date());
}

SeriesEnters StepOfClaim(std::optional<fx::DateTime> latest, std::optional<SeriesEnters> last,
                         const fx::DateTime& today) {
    const bool consecutive = latest && last && DayNumber(today.Date()) - DayNumber(latest->Date()) == 1;
    if (!consecutive) return SeriesEnters::Day1;
    return *last == SeriesEnters::DayFinal ? SeriesEnters::DayFinal : SeriesEnters(int(*last) + 1);
}

MergedResult MergeDayResult(std::optional<DayResult> stored, const DayResult& won) {
    if (!stored) return {won, true, won.isOnTime};
    const bool better = won.time < stored->time || (won.time == stored->time && won.steps < stored->steps);
    MergedResult out{*stored, false, false};
    if (better) {
        out.result = won;
        out.write = true;
    }
    // On time once is on time for good; a day won late and then on time (which only its
    // own date allows) earns its crown then.
    if (stored->isOnTime) {
        out.result.isOnTime = true;
    } else if (won.isOnTime) {
        out.result.isOnTime = true;
        out.write = true;
        out.crown = true;
    }
    return out;
}

}  // namespace daily
