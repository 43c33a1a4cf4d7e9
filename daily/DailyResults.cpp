/*
 * Moves won results from the ledger to the cloud, one at a time. DailyWon appends a win and calls
 * SendPending, which starts Sender unless sending_ is set; Sender awaits DailyWonServerSave for
 * the front entry and erases it once that reports it stored. The ledger is loaded again in each
 * step instead of being carried across a wait.
 */
#include "daily/DailyResults.h"

#include <algorithm>
#include <exception>

#include "daily/Calendar.h"
#include "daily/CloudUpdate.h"
#include "daily/Daily.h"
#include "daily/DailyRules.h"
#include "engine/Log.h"
#include "online/FirebaseDatabaseScript.h"
#include "storage/GameData.h"

using engine::Log;
using Read = FirebaseDatabaseScript;

namespace {

// Marks the sender as under way for as long as it lives.
class Running {
public:
    explicit Running(bool& flag) : flag_(flag) { flag_ = true; }
    // Runs on every way out of Sender, an exception included, so the flag cannot stay set and
    // block later calls of SendPending.
    ~Running() { flag_ = false; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    bool& flag_;
};

// Entries carry no id, so they are matched by value. Both sides come from a Load of the file,
// which is why the float times can be compared exactly.
bool SameEntry(const DailyLedger::PendingResult& a, const DailyLedger::PendingResult& b) {
    return a.player == b.player && a.date == b.date && a.result.isOnTime == b.result.isOnTime &&
           a.result.steps == b.result.steps && a.result.time == b.result.time;
}

// A result the cloud holds: GetDailyData fills what is missing with 0, and no won game
// takes no moves.
bool IsStored(const DailyGameResult& r) { return r.steps > 0 || r.time > 0 || r.isOnTime; }

daily::DayResult DayOf(const DailyGameResult& r) { return {r.isOnTime, r.steps, r.time}; }
DailyGameResult RecordOf(const daily::DayResult& r) { return {r.isOnTime, r.steps, r.time}; }

std::string Text(const DailyGameResult& r) { return r.ToJson().dump(); }

}  // namespace

void DailyResults::DailyWon(int steps, float time, fx::DateTime dailyDate) {
    DailyGameResult result;
    result.time = time;
    result.steps = steps;
    // Decided at the win and kept with the entry, so a win on its own date stays on time even if
    // it is sent days later.
    result.isOnTime = dailyDate.Date() == Calendar::Today();
    try {
        DailyLedger ledger = DailyLedger::Load();
        ledger.results.push_back({GameData::playerId, dailyDate.Date(), result});
        ledger.Save();
    } catch (const std::exception& e) {
        // Not kept: it is sent once, as it comes, and is lost if that fails.
        Log::Error(std::string("The daily result cannot be kept until the cloud has it: ") + e.what());
        GameData* data = GameData::Instance();
        if (!data) return;
        // DailyWonServerSave writes through a reference, so the flag lives in this coroutine's
        // frame; a local of DailyWon would be gone before the answer came.
        struct Once {
            static engine::Routine Send(DailyGameResult r, fx::DateTime d) {
                bool stored = false;
                co_await DailyWonServerSave(r, d, stored);
            }
        };
        data->StartRoutine(Once::Send(result, dailyDate.Date()));
        return;
    }
    SendPending();
}

void DailyResults::SendPending() {
    GameData* data = GameData::Instance();
    // A running Sender looks at the ledger again each round and so picks up an entry added
    // meanwhile.
    if (!data || sending_) return;
    data->StartRoutine(Sender());
}

std::vector<DailyLedger::PendingResult> DailyResults::Pending(std::int64_t player) {
    std::vector<DailyLedger::PendingResult> out;
    for (const DailyLedger::PendingResult& p : DailyLedger::Load().results)
        if (DailyLedger::Belongs(p.player, player)) out.push_back(p);
    return out;
}

bool DailyResults::IsPending(std::int64_t player, const fx::DateTime& date) {
    for (const DailyLedger::PendingResult& p : Pending(player))
        if (p.date == date.Date()) return true;
    return false;
}

engine::Routine DailyResults::Sender() {
    Running running(sending_);
    for (;;) {
        // Without an id there is nowhere to send to; the id's arrival starts this again.
        if (!GameData::playerId) co_return;
        const std::int64_t player = *GameData::playerId;
        std::vector<DailyLedger::PendingResult> pending = Pending(player);
        if (pending.empty()) co_return;
        const DailyLedger::PendingResult entry = pending.front();
        bool stored = false;
        co_await DailyWonServerSave(entry.result, entry.date, stored);
        if (!stored) {
            // The next round finds the same entry in front, so the order of the wins is kept.
            co_await engine::WaitSeconds{RETRY_SECONDS};
            continue;
        }
        try {
            // Loaded afresh because DailyWon may have added a win during the wait; saving an older
            // copy would drop it.
            DailyLedger ledger = DailyLedger::Load();
            auto it =
                std::find_if(ledger.results.begin(), ledger.results.end(),
                             [&entry](const DailyLedger::PendingResult& p) { return SameEntry(p, entry); });
            if (it != ledger.results.end()) ledger.results.erase(it);
            ledger.Save();
        } catch (const std::exception& e) {
            // Sending it again would only find it stored: stop rather than loop on it.
            Log::Error(std::string("The daily result stored in the cloud stays in the ledger: ") + e.what());
            co_return;
        }
    }
}

engine::Routine DailyResults::DailyWonServerSave(DailyGameResult result, fx::DateTime dailyDate,
                                                 bool& stored) {
    stored = false;
    Log::Info(Text(result));
    if (!GameData::playerId) co_return;
    const std::string player = std::to_string(*GameData::playerId);
    const std::string date = Technical::ConvertDateTimeToDateString(dailyDate);

    DailyGameResult before;
    // Starts true, so a read that ends without reporting success writes nothing.
    bool failed = true;
    co_await Read::GetDailyData(dailyDate, before, &failed);
    if (failed) co_return;  // the stored result is unknown: nothing may be written

    Read::ReadRequest<std::string> crowns("users/" + player, "crowns");
    co_await Read::ReadValue(crowns);
    if (!crowns.isAnswered) co_return;
    // An answer without success counts as 0 crowns, while no answer has already ended the run:
    // counting from 0 then could overwrite the real number.
    int count = crowns.isSuccess == true ? Daily::CrownsFromText(crowns.value) : 0;

    std::optional<daily::DayResult> prior;
    // An all-zero record must not pass as a result: a win of 90 seconds is not faster than 0, so
    // its time would never be kept.
    if (IsStored(before)) prior = DayOf(before);
    // For example, a late win of 120 seconds followed by one on time in 150 keeps the 120, becomes
    // on time and earns the crown.
    const daily::MergedResult merged = daily::MergeDayResult(prior, DayOf(result));
    if (merged.crown) ++count;
    // Shown before the update is confirmed; a retry counts again from the cloud's number, so a
    // failure does not add the crown twice.
    if (Daily* daily = Daily::Instance()) daily->SetCrownsAllTime(count);
    if (!merged.write) {
        // The cloud holds this result or a better one: nothing to send.
        stored = true;
        Log::Info(Text(result));
        co_return;
    }
    const engine::Json record = RecordOf(merged.result).ToJson();
    // All three paths go in one update: a crown stored without its result would be counted again
    // on the next try.
    engine::Json children = engine::Json::object();
    children["daily/" + date + "/users/" + player] = record;
    children["users/" + player + "/daily/" + date] = record;
    children["users/" + player + "/crowns"] = std::to_string(count);
    co_await CloudUpdate::Patch("", children, stored);
    Log::Info(Text(result));
}
