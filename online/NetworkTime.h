// Today's date as an internet endpoint tells it, so that the daily bonus does not trust a
// device clock that the player can set. Fetched once per run, in the background.
#pragma once

#include <optional>
#include <string>

#include "engine/Routine.h"
#include "fx/Technical.h"

class NetworkTime {
public:
    static constexpr int DATE_TIMEOUT_MS = 10000;

    // The internet date at 00:00; absent until the endpoint has answered and its answer
    // has been read.
    static inline std::optional<fx::DateTime> DateCurrent;

    // The endpoint's address (a setting; its path is "/in.php").
    static const std::string& UrlDateTime() { return urlDateTime_; }
    static void SetUrlDateTime(std::string url) { urlDateTime_ = std::move(url); }

    // Starts GetDateTimeCor in the background (on the Network object, which nothing else
    // stops; on the routine holder when there is none).
    static void GetDateTimeCurrent();
    // Fetches the endpoint and reads its answer; a failure is logged and leaves
    // DateCurrent absent.
    static engine::Routine GetDateTimeCor();
    // Reads "Date", one separator, then DD, one character, MM, one character, YYYY (as in
    // "Date:07.03.2019") from the first "Date" of the text, and sets DateCurrent. Throws
    // std::runtime_error when the text has no date in that shape.
    static void ParseDate(const std::string& htmlCode);

    // The device's own local date at 00:00.
    static fx::DateTime DeviceToday();

    // A new run knows no date yet.
    static void Reset() { DateCurrent.reset(); }

private:
    static inline std::string urlDateTime_;
};
