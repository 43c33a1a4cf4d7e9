// The daily rules on plain dates: seeds, the month's rows, the bonus series and a repeated
// win of one day.
#include <gtest/gtest.h>

#include "daily/DailyRules.h"

namespace {

using daily::SeriesEnters;
using fx::DateTime;

// The three values fit year * 12 + month * 31 + day: 2021 * 12 + 3 * 31 + 7 = 24352. Seeds are not
// unique, as the last two dates show: a year more adds 12 and twelve days fewer take it away
// again.
TEST(DailyRulesTest, SeedsOfKnownDates) {
    EXPECT_EQ(daily::DailySeed(2021, 3, 7), 24352);
    EXPECT_EQ(daily::DailySeed(2020, 1, 25), 24296);
    EXPECT_EQ(daily::DailySeed(2021, 1, 13), 24296);
}

// Weekdays count from Monday as 0 to Sunday as 6, unlike the C library's tm_wday, which starts at
// Sunday.
TEST(DailyRulesTest, WeekdaysAndMonthSteps) {
    EXPECT_EQ(daily::Weekday({2026, 12, 24}), 3);  // a Thursday
    EXPECT_EQ(daily::Weekday({2021, 8, 1}), 6);    // a Sunday
    EXPECT_EQ(daily::Weekday({2000, 1, 1}), 5);    // a Saturday
    // A day that the target month lacks becomes that month's last day, so 31 March goes back to 28
    // February, or to the 29th in a leap year.
    EXPECT_EQ(daily::AddMonths({2021, 3, 31}, -1), (DateTime{2021, 2, 28}));
    EXPECT_EQ(daily::AddMonths({2024, 3, 31}, -1), (DateTime{2024, 2, 29}));
    EXPECT_EQ(daily::AddMonths({2021, 1, 15}, -1), (DateTime{2020, 12, 15}));
    EXPECT_EQ(daily::AddMonths({2020, 12, 15}, 1), (DateTime{2021, 1, 15}));
}

TEST(DailyRulesTest, RowsRunMondayToSundayAndAMonthMayNeedSix) {
    // August 2021 starts on a Sunday: day 1 alone in the first row, day 2 opens the second,
    // and its 31 days need six rows.
    daily::MonthGrid august = daily::BuildMonthGrid(2021, 8);
    // An ASSERT, because the lines below index into the cells.
    ASSERT_EQ(august.cells.size(), 31u);
    EXPECT_EQ(august.cells[0].row, 0);
    EXPECT_EQ(august.cells[0].column, 6);
    EXPECT_EQ(august.cells[1].row, 1);
    EXPECT_EQ(august.cells[1].column, 0);
    // Six empty places before day 1 and 31 days make 37 places, more than the 35 of five rows.
    // October 2021 starts on a Friday, so its 4 + 31 = 35 places fill five rows exactly.
    EXPECT_EQ(august.rows, 6);
    // February 2021 starts on a Monday and fills exactly four rows.
    EXPECT_EQ(daily::BuildMonthGrid(2021, 2).rows, 4);
    // A month that ends on a Sunday opens no empty row after it.
    EXPECT_EQ(daily::BuildMonthGrid(2021, 10).rows, 5);
    // With the flag true the days stop at the last argument, here the 10th; with it false
    // September gives all its 30 days and the 10 has no effect.
    EXPECT_EQ(daily::ClickableDays(2021, 10, true, 10), 10);
    EXPECT_EQ(daily::ClickableDays(2021, 9, false, 10), 30);
}

TEST(DailyRulesTest, TheBonusSeriesStepsRepeatsAndRestartsAfterAGap) {
    const DateTime today{2026, 12, 24};
    const DateTime yesterday{2026, 12, 23};
    // The step is compared only where a bonus is due, so Day1 in the other rows is a filler. The
    // last field defaults to the same day as today, and only the row over the year's end sets
    // another.
    struct Case {
        const char* what;
        std::optional<DateTime> latest;
        std::optional<SeriesEnters> last;
        bool due;
        SeriesEnters step;
        DateTime on = DateTime{2026, 12, 24};
    };
    // A claim on the day before moves the series one step on, and DayFinal stays where it is. No
    // claim yet or a gap of more than a day starts again at Day1. A latest claim on the same day
    // or in the future makes nothing due.
    const std::vector<Case> cases = {
        {"a new player", std::nullopt, std::nullopt, true, SeriesEnters::Day1},
        {"the day after Day1", yesterday, SeriesEnters::Day1, true, SeriesEnters::Day2},
        {"the day after Day5", yesterday, SeriesEnters::Day5, true, SeriesEnters::DayFinal},
        {"the final step repeats", yesterday, SeriesEnters::DayFinal, true, SeriesEnters::DayFinal},
        {"claimed today", today, SeriesEnters::Day3, false, SeriesEnters::Day1},
        {"back after a gap", DateTime{2026, 12, 20}, SeriesEnters::Day4, true, SeriesEnters::Day1},
        {"the clock set back", DateTime{2026, 12, 30}, SeriesEnters::Day2, false, SeriesEnters::Day1},
        {"over a year's end", DateTime{2026, 12, 31}, SeriesEnters::Day2, true, SeriesEnters::Day3, {2027, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(daily::IsBonusDue(c.latest, c.on), c.due);
        if (c.due) {
            EXPECT_EQ(daily::StepOfClaim(c.latest, c.last, c.on), c.step);
        }
    }
    EXPECT_FALSE(daily::IsBonusDue(std::nullopt, std::nullopt)) << "no internet date, no bonus";
    EXPECT_EQ(daily::RewardOf(SeriesEnters::Day1), 50);
    EXPECT_EQ(daily::RewardOf(SeriesEnters::DayFinal), 300);
    // A number that stands for no step gives a result that tests false, not the nearest step.
    EXPECT_FALSE(daily::StepFromNumber(6));
}

// Time decides first: 80 moves in 250 lose to 90 moves in 200. At equal times fewer moves win.
// Being on time is kept apart from both, so a late replay in 100 replaces the time and leaves the
// stored on-time mark.
TEST(DailyRulesTest, ARepeatedWinKeepsTheBetterResultAndCountsTheCrownOnce) {
    using daily::DayResult;
    struct Case {
        const char* what;
        std::optional<DayResult> stored;
        DayResult won;
        DayResult kept;
        // write is false when the stored result stands as it is; crown is true only in the row
        // where a first win is on time.
        bool write, crown;
    };
    const std::vector<Case> cases = {
        {"a first win on time", std::nullopt, {true, 90, 200}, {true, 90, 200}, true, true},
        {"a first win late", std::nullopt, {false, 90, 200}, {false, 90, 200}, true, false},
        {"a faster replay on time", DayResult{true, 90, 200}, {true, 95, 150}, {true, 95, 150}, true, false},
        {"a slower replay", DayResult{true, 90, 200}, {true, 80, 250}, {true, 90, 200}, false, false},
        {"the same time, fewer moves", DayResult{false, 90, 200}, {false, 80, 200}, {false, 80, 200}, true, false},
        {"a faster late replay keeps on time", DayResult{true, 90, 200}, {false, 90, 100}, {true, 90, 100}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        daily::MergedResult merged = daily::MergeDayResult(c.stored, c.won);
        EXPECT_EQ(merged.result.isOnTime, c.kept.isOnTime);
        EXPECT_EQ(merged.result.steps, c.kept.steps);
        EXPECT_EQ(merged.result.time, c.kept.time);
        EXPECT_EQ(merged.write, c.write);
        EXPECT_EQ(merged.crown, c.crown);
    }
}

}  // namespace
