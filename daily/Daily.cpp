#include "daily/Daily.h"

#include <charconv>

#include "daily/Calendar.h"
#include "daily/DailyResults.h"
#include "daily/DailyRules.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "flow/Game.h"
#include "online/FirebaseDatabaseScript.h"
#include "storage/GameData.h"

using engine::Log;
using Read = FirebaseDatabaseScript;

namespace {

// Log lines carry at most this much of the player's daily history.
constexpr std::size_t LOGGED_MAP_CHARS = 256;

std::string UserPath(std::int64_t player) { return "users/" + std::to_string(player); }

// Whether a stored daily result was won on time; anything but a true flag is a late win.
bool OnTime(const engine::Json& record) {
    if (!record.is_object()) return false;
    auto it = record.find("isOnTime");
    return it != record.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

void Daily::Awake() { RegisterSingleton(); }

void Daily::SetCrownsAllTime(int value) {
    _crownsAllTime = value;
    if (crownsAllTimeText) crownsAllTimeText->SetText(std::to_string(value));
}

void Daily::SetCrownsMonth(int value) {
    _crownsMonth = value;
    if (crownsMonthText) crownsMonthText->SetText(std::to_string(value));
}

int Daily::CrownsFromText(const std::string& text) {
    if (text.empty()) return 0;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && value >= 0) return value;
    Log::Warning("The crowns stored in the cloud are not a count: \"" + text + "\" counts as 0");
    return 0;
}

void Daily::Open() {
    Calendar* calendar = Calendar::Instance();
    if (!calendar) return;
    const fx::DateTime today = Calendar::Today();
    // A calendar built on an earlier day (the game left open over midnight) is built
    // again, or today could not be chosen.
    if (!calendar->isCurrentMonth || calendar->BuiltOn() != today) calendar->OpenMonth(today, true);
    // Refreshed at every opening: a day won since the last one shows its mark at once.
    RefreshDaily();
    ChooseDay(today.day);
}

void Daily::ChooseDay(int day) {
    Calendar* calendar = Calendar::Instance();
    if (!calendar) return;
    selectedDay = day;
    if (dateText)
        dateText->SetText(Calendar::MonthName(calendar->dateCurrent.month) + " " + std::to_string(day));
    for (engine::Ref<Day>& cell : calendar->days)
        if (Day* d = cell.Get()) d->SetChosen(d->day == day);
    // Until the answer comes the text says nothing rather than what another day was.
    if (isSolvedText) isSolvedText->SetText("");
    StopRoutine(choose_);
    fx::DateTime date = calendar->dateCurrent;
    date.day = day;
    choose_ = StartRoutine(ReadSolved(date.Date()));
}

engine::Routine Daily::ReadSolved(fx::DateTime date) {
    while (!GameData::playerId) co_await engine::NextFrame{};
    const std::int64_t player = *GameData::playerId;
    // A win still on its way to the cloud is a solved day already.
    if (DailyResults::IsPending(player, date)) {
        if (isSolvedText) isSolvedText->SetText(SOLVED);
        co_return;
    }
    Read::ReadRequest<std::optional<bool>> read(
        "daily/" + Technical::ConvertDateTimeToDateString(date) + "/users/" + std::to_string(player),
        "isOnTime");
    co_await Read::ReadValue(read);
    // Without an answer nothing is known: the text stays empty rather than say Unsolved.
    if (!read.isAnswered) co_return;
    Log::Info(read.value ? (*read.value ? "True" : "False") : "Null");
    if (isSolvedText) isSolvedText->SetText(read.isSuccess == true ? SOLVED : UNSOLVED);
}

void Daily::StartDailyGame() {
    Calendar* calendar = Calendar::Instance();
    Game* game = Game::Instance();
    if (!calendar || !game) return;
    Day* chosen = calendar->DayCell(selectedDay);
    if (!chosen || !chosen->Clickable()) {
        Log::Warning("There is no day to play: choose one of the calendar");
        return;
    }
    if (menuHooks.showGameMenu) menuHooks.showGameMenu();
    fx::DateTime date = calendar->dateCurrent;
    date.day = selectedDay;
    calendar->dateCurrent = date.Date();
    game->StartGame(daily::DailySeed(date.year, date.month, date.day), true, true, false);
    gameDate = date.Date();
}

void Daily::RefreshDaily() {
    StopRoutine(refresh_);
    refresh_ = StartRoutine(Refresh());
}

bool Daily::Refreshing() const {
    engine::Scene* scene = GetScene();
    return scene && scene->GetRoutines().IsRunning(refresh_);
}

engine::Routine Daily::Refresh() {
    Calendar* calendar = Calendar::Instance();
    if (!calendar) co_return;
    const fx::DateTime month = calendar->dateCurrent;
    SetCrownsMonth(0);
    while (!GameData::playerId) co_await engine::NextFrame{};
    const std::int64_t player = *GameData::playerId;

    Read::ReadRequest<std::string> crowns(UserPath(player), "crowns");
    co_await Read::ReadValue(crowns);
    if (!crowns.isAnswered) co_return;  // unknown: the counts and marks stay as they were
    Log::Info(crowns.value);
    const int stored = crowns.isSuccess == true ? CrownsFromText(crowns.value) : 0;
    SetCrownsAllTime(stored);

    Read::ReadRequest<Read::ValueMap> history(UserPath(player), "daily");
    co_await Read::ReadValue(history);
    if (!history.isAnswered) co_return;
    Read::ValueMap results = history.isSuccess == true ? history.value : Read::ValueMap{};
    // The wins not yet in the cloud count as they will once they are there.
    int pendingCrowns = 0;
    for (const DailyLedger::PendingResult& p : DailyResults::Pending(player)) {
        const std::string key = Technical::ConvertDateTimeToDateString(p.date);
        auto it = results.find(key);
        const bool storedOnTime = it != results.end() && OnTime(it->second);
        if (p.result.isOnTime && !storedOnTime) ++pendingCrowns;
        if (it == results.end() || (p.result.isOnTime && !storedOnTime)) results[key] = p.result.ToJson();
    }
    SetCrownsAllTime(stored + pendingCrowns);

    std::string shown = engine::Json(history.value).dump();
    if (shown.size() > LOGGED_MAP_CHARS) shown = shown.substr(0, LOGGED_MAP_CHARS) + "...";
    int monthCrowns = 0;
    for (int n = 1; n <= calendar->activeDays; ++n) {
        Day* cell = calendar->DayCell(n);
        if (!cell) continue;
        const fx::DateTime day{month.year, month.month, n};
        auto it = results.find(Technical::ConvertDateTimeToDateString(day));
        if (it == results.end()) {
            cell->SetMode(Day::Mode::Day);
            continue;
        }
        Log::Info(std::to_string(n) + "  " + shown);
        if (OnTime(it->second)) {
            cell->SetMode(Day::Mode::Crown);
            ++monthCrowns;
        } else {
            cell->SetMode(Day::Mode::Win);
        }
    }
    SetCrownsMonth(monthCrowns);
}
