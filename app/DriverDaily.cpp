// The driver's commands and dump members for the daily features: a day's challenge opened
// and started through the calendar, the offered bonus claimed with its button, the date
// the game's own cloud answers, and what the calendar and the bonus show.
#include <chrono>
#include <thread>

#include "app/Driver.h"
#include "daily/Calendar.h"
#include "daily/Daily.h"
#include "daily/DailyBonus.h"
#include "daily/DailyLedger.h"
#include "daily/DailyResults.h"
#include "daily/DailyRules.h"
#include "engine/Graphics.h"
#include "flow/Game.h"
#include "fx/CoroutinesManager.h"
#include "fx/Technical.h"
#include "online/NetworkTime.h"
#include "storage/GameData.h"
#include "ui/Popup.h"
#include "ui/UI.h"

namespace {

// Works the daily features mostly by pressing the named buttons a player has, then reads the
// game's state to see whether the press took effect. The daily command goes through menu, month,
// day and play button in that order, each stage needing the one before. The clouddate command
// passes a date to the callback given at registration and steps frames while the game asks for it
// again. DumpDaily reports the same shared objects, Calendar, Daily, DailyBonus and the stored
// ledger, as the "daily" and "bonus" members of the dump.
constexpr double DATE_WAIT_SECONDS = 30;

fx::DateTime ParseDate(const std::string& text) {
    try {
        std::optional<fx::DateTime> date = Technical::ConvertDateStringToDateTime(text);
        // The shape is checked besides the conversion: 2024-3-5 has 8 characters and is refused
        // even if it converts. A refusal and a converter's exception both reach the one error
        // below.
        if (date && text.size() == 10 && text[4] == '-' && text[7] == '-') return *date;
    } catch (const std::exception&) {
    }
    throw DriverError("\"" + text + "\" is not a date YYYY-MM-DD");
}

bool SameMonth(const fx::DateTime& a, const fx::DateTime& b) {
    return a.year == b.year && a.month == b.month;
}

Calendar& TheCalendar() {
    Calendar* calendar = Calendar::Instance();
    if (!calendar) throw DriverError("there is no daily challenge in the scene");
    return *calendar;
}

// Puts the calendar on the date's month as the player would, with the month buttons; a
// month the calendar cannot reach (older than the one before this) is opened directly.
void ShowMonthOf(Driver& d, const fx::DateTime& date) {
    Calendar& calendar = TheCalendar();
    const fx::DateTime today = Calendar::Today();
    if (SameMonth(calendar.dateCurrent, date)) return;
    if (SameMonth(date, today)) {
        d.Execute("press DailyNextMonthButton");
    } else if (SameMonth(date, daily::AddMonths(today, -1)) && calendar.isCurrentMonth) {
        d.Execute("press DailyPrevMonthButton");
    } else {
        // No button is involved here, so Daily is told to refresh explicitly.
        calendar.OpenMonth(date, false);
        if (Daily* daily = Daily::Instance()) daily->RefreshDaily();
        d.Frames(1);
    }
    if (!SameMonth(calendar.dateCurrent, date)) throw DriverError("the calendar does not show that month");
}

void DailyCommand(Driver& d, const Driver::Args& a) {
    if (a.empty() || a.size() > 2) throw DriverError("usage: daily YYYY-MM-DD [COMPLEXITY]");
    const fx::DateTime date = ParseDate(a[0]);
    // -1 stands for no forced complexity, the same value that is put back after the start.
    const int complexity = a.size() == 2 ? ParseInt(a[1], "COMPLEXITY") : -1;
    if (date > Calendar::Today()) throw DriverError("the challenge of " + a[0] + " is not open yet");
    if (UI::menuCurrent != UI::Menu::DailyChallenge) {
        UI::ShowMenu(UI::Menu::DailyChallenge);
        d.Frames(1);
    }
    // ShowMenu may leave another menu up, so the current one is read again.
    if (UI::menuCurrent != UI::Menu::DailyChallenge)
        throw DriverError("the daily challenge does not open (is the game offline?)");
    ShowMonthOf(d, date);
    // The day goes into the name without padding: 2024-03-05 presses Day5Button.
    d.Execute("press Day" + std::to_string(date.day) + "Button");
    Daily* daily = Daily::Instance();
    if (!daily || daily->selectedDay != date.day)
        throw DriverError("day " + std::to_string(date.day) + " cannot be chosen");
    Game* game = Game::Instance();
    if (!game) throw DriverError("there is no game controller in the scene");
    // A forced complexity, as `deal` forces one: a winnable deal of the day's seed that a
    // script can play through.
    game->forcedComplexity = complexity;
    // The forced value must be in place during the press and gone afterwards, on failure too, or
    // it would carry over to later games. The bare throw passes the original error on.
    try {
        d.Execute("press DailyPlayButton");
    } catch (...) {
        game->forcedComplexity = -1;
        throw;
    }
    game->forcedComplexity = -1;
    if (!Game::IsDailyGame()) throw DriverError("the day's game did not start");
    d.Frames(1);
}

void BonusCommand(Driver& d, const Driver::Args& a) {
    if (!a.empty()) throw DriverError("usage: bonus");
    if (UI::menuCurrent != UI::Menu::DailyBonus || !DailyBonus::IsShouldShowBonus())
        throw DriverError("no daily bonus is offered");
    d.Execute("press BonusClaimButton");
}

// The cloud's new date is read as a start of the game reads it, and the bonus looks again
// as it does once the player's id is known.
void CloudDateCommand(Driver& d, const Driver::Args& a,
                      const std::function<void(const std::string&)>& setDate) {
    if (a.size() != 1) throw DriverError("usage: clouddate YYYY-MM-DD");
    // Called for its check alone; the callback gets the text as typed.
    ParseDate(a[0]);
    if (!setDate) throw DriverError("this game runs no cloud of its own");
    try {
        setDate(a[0]);
    } catch (const std::exception& e) {
        throw DriverError(e.what());
    }
    // The routine is followed by stepping frames, with the limit in real time because the frames
    // may run far faster than an answer arrives. The short sleep keeps the loop from spinning.
    engine::RoutineHandle asking = CoroutinesManager::Run(NetworkTime::GetDateTimeCor());
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(DATE_WAIT_SECONDS);
    while (CoroutinesManager::IsRunning(asking)) {
        if (std::chrono::steady_clock::now() > until) throw DriverError("the date endpoint does not answer");
        d.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (GameData::playerId) DailyBonus::GetInfoFromServer();
    // Waits for whatever is still being asked, the bonus included; this needs the online command
    // registered on the same driver.
    d.Execute("online wait");
}

engine::Json DateJson(const std::optional<fx::DateTime>& date) {
    return date ? engine::Json(Technical::ConvertDateTimeToDateString(*date)) : engine::Json(nullptr);
}

engine::Json TextOf(const engine::Text* text) {
    return text ? engine::Json(text->GetText()) : engine::Json(nullptr);
}

void DumpDaily(engine::Json& out) {
    engine::Json daily = engine::Json::object();
    if (Calendar* calendar = Calendar::Instance()) {
        const fx::DateTime& m = calendar->dateCurrent;
        // Null until the calendar has day cells; then year and two-digit month, as 2024-03.
        daily["month"] =
            calendar->days.empty()
                ? engine::Json(nullptr)
                : engine::Json(std::to_string(m.year) + "-" + Technical::TwoDigitNumber(m.month));
        daily["monthText"] = TextOf(calendar->monthText);
        daily["isCurrentMonth"] = calendar->isCurrentMonth;
        daily["activeDays"] = calendar->activeDays;
        engine::Json marks = engine::Json::object();
        engine::Json today = nullptr;
        for (const engine::Ref<Day>& ref : calendar->days) {
            const Day* cell = ref.Get();
            if (!cell) continue;
            // Only cells in a mode other than the plain Day are listed, so a day absent from the
            // marks is a plain one or has no cell.
            if (cell->GetMode() != Day::Mode::Day)
                marks[std::to_string(cell->day)] = Day::ModeName(cell->GetMode());
            if (cell->todayMark && cell->todayMark->ActiveSelf()) today = cell->day;
        }
        daily["marks"] = marks;
        daily["today"] = today;
    }
    if (Daily* d = Daily::Instance()) {
        daily["selectedDay"] = d->selectedDay;
        daily["dateText"] = TextOf(d->dateText);
        daily["isSolvedText"] = TextOf(d->isSolvedText);
        daily["crownsMonth"] = d->CrownsMonth();
        daily["crownsAllTime"] = d->CrownsAllTime();
        daily["refreshing"] = d->Refreshing();
    }
    daily["pendingResults"] = DailyLedger::Load().results.size();
    out["daily"] = daily;

    engine::Json bonus = engine::Json::object();
    bonus["known"] = DailyBonus::InfoRead();
    bonus["offered"] = DailyBonus::IsShouldShowBonus();
    // Null can mean not read yet or read without a date; the "known" member tells the two apart.
    bonus["latestEnter"] = DailyBonus::InfoRead() ? DateJson(DailyBonus::latestEnter) : engine::Json(nullptr);
    bonus["entersSeries"] = DailyBonus::entersSeries
                                ? engine::Json(DailyBonus::StepName(*DailyBonus::entersSeries))
                                : engine::Json(nullptr);
    std::optional<daily::SeriesEnters> next = DailyBonus::NextStep();
    bonus["nextStep"] = next ? engine::Json(DailyBonus::StepName(*next)) : engine::Json(nullptr);
    engine::Json boxes = engine::Json::array();
    if (DailyBonus* b = DailyBonus::Instance())
        for (const engine::Image* box : b->boxes) {
            // A missing box or sprite counts as "closed" and keeps its place, so positions in the
            // array match the boxes. Without the test for null, a missing sprite would equal an
            // unset boxShadowSprite and be reported as "next".
            engine::SpritePtr look = box ? box->GetSprite() : nullptr;
            boxes.push_back(look && look == b->boxShadowSprite     ? "next"
                            : look && look == b->boxUnlockedSprite ? "claimed"
                                                                   : "closed");
        }
    bonus["boxes"] = boxes;
    const DailyLedger ledger = DailyLedger::Load();
    if (ledger.bonusClaim)
        bonus["claim"] = {{"date", Technical::ConvertDateTimeToDateString(ledger.bonusClaim->date)},
                          {"step", ledger.bonusClaim->step},
                          {"confirmed", ledger.bonusClaim->confirmed}};
    else
        bonus["claim"] = nullptr;
    out["bonus"] = bonus;
}

}  // namespace

// The callback is copied into the handler, which outlives this call. It may be empty: clouddate is
// then still registered but answers with an error.
void RegisterDailyCommands(Driver& driver, std::function<void(const std::string&)> setCloudDate) {
    driver.AddDumpPart(DumpDaily);
    driver.Register("daily", "daily YYYY-MM-DD [COMPLEXITY]", DailyCommand);
    driver.Register("bonus", "bonus", BonusCommand);
    driver.Register("clouddate", "clouddate YYYY-MM-DD", [setCloudDate](Driver& d, const Driver::Args& a) {
        CloudDateCommand(d, a, setCloudDate);
    });
}
