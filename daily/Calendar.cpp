#include "daily/Calendar.h"

#include <algorithm>

#include "daily/Daily.h"
#include "daily/DailyRules.h"
#include "engine/Scene.h"
#include "online/NetworkTime.h"

void Calendar::Awake() { RegisterSingleton(); }

fx::DateTime Calendar::Today() { return (today ? today() : NetworkTime::DeviceToday()).Date(); }

std::string Calendar::MonthName(int month) {
    static const char* const NAMES[] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
    return month >= 1 && month <= 12 ? NAMES[month - 1] : "";
}

Day* Calendar::DayCell(int day) const {
    if (day < 1 || std::size_t(day) > days.size()) return nullptr;
    return days[std::size_t(day - 1)].Get();
}

void Calendar::OpenMonth(fx::DateTime month, bool isCurrent) {
    for (engine::Ref<Day>& cell : days)
        if (Day* d = cell.Get()) GetScene()->Destroy(d->Object());
    days.clear();
    activeDays = 0;

    const fx::DateTime now = Today();
    builtOn_ = now;
    const daily::MonthGrid grid = daily::BuildMonthGrid(month.year, month.month);
    const int clickable = daily::ClickableDays(month.year, month.month, isCurrent, now.day);
    for (const daily::DayCell& place : grid.cells) {
        engine::SceneObject* row =
            std::size_t(place.row) < weeks.size() ? weeks[std::size_t(place.row)] : nullptr;
        const int d = place.day;
        Day* cell = row && dayTemplate ? dayTemplate(row, d) : nullptr;
        if (!cell) continue;
        cell->Object()->SetAnchoredPosition({(float(place.column) - 3) * columnStep, 0});
        cell->day = d;
        if (cell->dayText) cell->dayText->SetText(std::to_string(d));
        cell->winImage = winImage;
        cell->crownImage = crownImage;
        cell->SetMode(Day::Mode::Day);
        cell->SetChosen(false);
        cell->SetToday(isCurrent && d == now.day);
        if (cell->button)
            cell->button->onClick = [d] {
                if (Daily* daily = Daily::Instance()) daily->ChooseDay(d);
            };
        cell->SetClickable(d <= clickable);
        if (d <= clickable) ++activeDays;
        days.emplace_back(cell);
    }
    dateCurrent = month;
    isCurrentMonth = isCurrent;
    if (monthText) monthText->SetText(MonthName(month.month));
    if (yearText) yearText->SetText(std::to_string(month.year));
    // Only the other month of the two can be gone to.
    if (prevButton) prevButton->interactable = isCurrent;
    if (nextButton) nextButton->interactable = !isCurrent;
}

void Calendar::Rechoose() {
    Daily* daily = Daily::Instance();
    if (!daily) return;
    daily->RefreshDaily();
    // The chosen day follows to the month now shown, so that the date shown and the game
    // the play button starts stay the same day.
    if (activeDays > 0) daily->ChooseDay(std::clamp(daily->selectedDay, 1, activeDays));
}

void Calendar::OpenPrevMonth() {
    isCurrentMonth = false;
    dateCurrent = daily::AddMonths(dateCurrent, -1);
    OpenMonth(dateCurrent, false);
    if (nextButton) nextButton->interactable = true;
    if (prevButton) prevButton->interactable = false;
    Rechoose();
}

void Calendar::OpenNextMonth() {
    dateCurrent = daily::AddMonths(dateCurrent, 1);
    // The player only ever steps from the month before back to this one; a calendar put
    // on an older month (the driver does) must not take a past month for the current one.
    const fx::DateTime now = Today();
    isCurrentMonth = dateCurrent.year == now.year && dateCurrent.month == now.month;
    OpenMonth(dateCurrent, isCurrentMonth);
    if (nextButton) nextButton->interactable = false;
    if (prevButton) prevButton->interactable = true;
    Rechoose();
}
