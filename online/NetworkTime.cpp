/*
 * Asks a web endpoint for the date and keeps it for the run, and reads the device clock
 * separately. GetDateTimeCurrent starts GetDateTimeCor, which waits for the answer frame by frame
 * and passes the body to ParseDate; that cuts out the numbers with Field and stores the date.
 * Errors end in the log, so whoever uses DateCurrent must cope with its absence.
 */
#include "online/NetworkTime.h"

#include <charconv>
#include <ctime>
#include <stdexcept>

#include "engine/Http.h"
#include "engine/Log.h"
#include "fx/CoroutinesManager.h"
#include "online/Network.h"
#include "online/OnlineActivity.h"

namespace {

// Reads exactly length characters as a decimal number: "07" gives 7, while "7." throws because the
// parse stops before the field ends. The size check comes first so that neither the parse nor the
// substr in the message reaches past the text.
int Field(const std::string& text, std::size_t at, std::size_t length) {
    if (at + length > text.size()) throw std::runtime_error("the answer ends before its date");
    int value = 0;
    const char* first = text.data() + at;
    auto [end, error] = std::from_chars(first, first + length, value);
    if (error != std::errc() || end != first + length)
        throw std::runtime_error("\"" + text.substr(at, length) + "\" is not a number");
    return value;
}

}  // namespace

void NetworkTime::GetDateTimeCurrent() {
    if (Network* network = Network::Instance())
        network->StartRoutine(GetDateTimeCor());
    else
        CoroutinesManager::Run(GetDateTimeCor());
}

engine::Routine NetworkTime::GetDateTimeCor() {
    OnlineActivity::Scope busy;
    if (urlDateTime_.empty()) {
        engine::Log::Error("NetworkTime: there is no date endpoint");
        co_return;
    }
    engine::HttpRequest request;
    request.url = urlDateTime_;
    request.totalTimeoutMs = DATE_TIMEOUT_MS;
    request.followRedirects = true;
    request.maxBodyBytes = 64 * 1024;  // a line of text is expected
    std::shared_ptr<engine::HttpTask> task = engine::Http::Start(std::move(request));
    // Stopped with its owner, the request goes too.
    struct CancelOnExit {
        std::shared_ptr<engine::HttpTask> task;
        ~CancelOnExit() { task->Cancel(); }
    } cancel{task};
    while (!task->Done()) co_await engine::NextFrame{};
    const engine::HttpResponse& response = task->Response();
    OnlineActivity::NoteAnswer(response);
    if (!response.Succeeded()) {
        std::string why = response.transferred ? "status " + std::to_string(response.status) : response.error;
        engine::Log::Error("NetworkTime: the date endpoint cannot be read: " + why);
        co_return;
    }
    try {
        ParseDate(response.body);
        engine::Log::Info("Internet date: " + Technical::ConvertDateTimeToDateString(*DateCurrent));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("NetworkTime: ") + e.what());
    }
}

void NetworkTime::ParseDate(const std::string& htmlCode) {
    std::size_t i = htmlCode.find("Date");
    if (i == std::string::npos) throw std::runtime_error("the date endpoint's answer has no \"Date\"");
    fx::DateTime date;
    // Offsets count from the D of "Date": in "Date:07.03.2019" the day is at 5, the month at 8 and
    // the year at 11, 15 characters in all, which is what the error below quotes. The separators
    // are skipped without being checked.
    date.day = Field(htmlCode, i + 5, 2);
    date.month = Field(htmlCode, i + 8, 2);
    date.year = Field(htmlCode, i + 11, 4);
    if (!fx::DateTime::IsValidDate(date.year, date.month, date.day))
        throw std::runtime_error("the date endpoint's answer holds no calendar date: " +
                                 htmlCode.substr(i, 15));
    // Stored last, so a throw above leaves DateCurrent as it was.
    DateCurrent = date;
}

fx::DateTime NetworkTime::DeviceToday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0: 119 and 2 become 2019 and 3.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 0, 0, 0};
}
