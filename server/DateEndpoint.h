// The internet date endpoint: the daily bonus trusts this date, not the device's clock.
// GET /in.php answers "Date:DD.MM.YYYY" (the game reads the date at fixed offsets after
// "Date"), the server's local date unless a date has been set for tests.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace cloud {

class DateEndpoint {
public:
    // True for an existing calendar day written "YYYY-MM-DD".
    static bool ValidDate(std::string_view yyyyMmDd);
    // "" goes back to today's local date; throws std::invalid_argument for a bad date.
    void SetDate(std::string yyyyMmDd);
    std::string Body() const;

private:
    mutable std::mutex mutex_;
    std::string date_;
};

}  // namespace cloud
