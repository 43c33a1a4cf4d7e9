/*
 * Builds the date answer from a stored date or from the clock. SetDate checks a date and stores it
 * under the mutex; while none is stored, each Body call reads the local date anew.
 */
#include "server/DateEndpoint.h"

#include <chrono>
#include <ctime>
#include <stdexcept>

namespace cloud {

bool DateEndpoint::ValidDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return false;
    const auto number = [&](size_t at, size_t length) {
        int value = 0;
        for (size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    // Rules out days the calendar lacks: 2024-02-29 passes, 2023-02-29 does not.
    const std::chrono::year_month_day day{std::chrono::year(number(0, 4)),
                                          std::chrono::month(static_cast<unsigned>(number(5, 2))),
                                          std::chrono::day(static_cast<unsigned>(number(8, 2)))};
    return day.ok();
}

void DateEndpoint::SetDate(std::string yyyyMmDd) {
    // Checked before anything is stored, so a bad date throws and leaves the earlier one in place.
    if (!yyyyMmDd.empty() && !ValidDate(yyyyMmDd))
        throw std::invalid_argument("not a date of the form YYYY-MM-DD: " + yyyyMmDd);
    std::lock_guard lock(mutex_);
    date_ = std::move(yyyyMmDd);
}

std::string DateEndpoint::Body() const {
    std::string date;
    {
        std::lock_guard lock(mutex_);
        date = date_;
    }
    if (date.empty()) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char text[16];
        std::strftime(text, sizeof text, "%Y-%m-%d", &local);
        date = text;
    }
    // Both sources give ten characters, which these offsets rely on: 2024-03-07 becomes
    // Date:07.03.2024.
    return "Date:" + date.substr(8, 2) + "." + date.substr(5, 2) + "." + date.substr(0, 4);
}

}  // namespace cloud
