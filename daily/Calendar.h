// The month calendar of the daily challenge: the day cells of one month in week rows that
// run Monday to Sunday, the month's name, and the two buttons between the current month
// and the one before it. Which days are won, and how, is Daily's refresh to show.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "daily/Day.h"
#include "engine/Graphics.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "fx/Singleton.h"
#include "fx/Technical.h"

class Calendar : public engine::Component, public fx::Singleton<Calendar> {
public:
    enum class Month {
        January = 1,
        February,
        March,
        April,
        May,
        June,
        July,
        August,
        September,
        October,
        November,
        December
    };
    // Makes the cell of a day, a Day with its button, inside a week row.
    using DayTemplate = std::function<Day*(engine::SceneObject* weekRow, int day)>;

    // The month shown; once a challenge starts, the challenge's date.
    fx::DateTime dateCurrent;
    DayTemplate dayTemplate;
    engine::Text* monthText = nullptr;        // the month's name
    engine::Text* yearText = nullptr;         // its year, beside it
    std::vector<engine::Ref<Day>> days;       // day 1 first
    std::vector<engine::SceneObject*> weeks;  // the week rows, top to bottom (six)
    bool isCurrentMonth = false;
    engine::Button* nextButton = nullptr;  // to the current month
    engine::Button* prevButton = nullptr;  // to the month before it
    int activeDays = 0;
    engine::SpritePtr winImage, crownImage;
    // Distance between the columns of a week row, in table units: Monday's cell stands
    // three steps left of the row's centre, Sunday's three steps right.
    float columnStep = 118;

    void Awake() override;

    // Builds the cells of the month of `month`; in the current month the days after today
    // cannot be chosen. Today's cell is marked.
    void OpenMonth(fx::DateTime month, bool isCurrentMonth);
    // The two month buttons; each refreshes the marks.
    void OpenPrevMonth();
    void OpenNextMonth();
    // The cell of a day of the month shown (1 first), or none.
    Day* DayCell(int day) const;

    // "January" ... "December"; empty outside 1..12.
    static std::string MonthName(int month);

    // Today as the calendar counts it: the device's local date (tests set their own).
    static inline std::function<fx::DateTime()> today;
    static fx::DateTime Today();
    // The date the current month was last built on: after midnight it is built again, so
    // that the new day can be chosen.
    fx::DateTime BuiltOn() const { return builtOn_; }

private:
    // After a change of month: the marks refreshed, the chosen day kept in the new month.
    void Rechoose();
    fx::DateTime builtOn_;
};
