/*
 * Converts the ledger to JSON text and back. Load rebuilds the claim and the results from the
 * file, and Save writes the whole object over it, so a caller changes one entry by loading,
 * editing its copy and saving. No ledger is cached between calls: a copy held across a wait goes
 * stale, and saving it would undo what was saved in the meantime.
 */
#include "daily/DailyLedger.h"

#include <stdexcept>

#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace {

engine::Json PlayerJson(const DailyLedger::Player& player) {
    return player ? engine::Json(*player) : engine::Json(nullptr);
}

// A missing, null or non-integer player becomes an absent one, and Belongs then gives the entry to
// whichever id asks.
DailyLedger::Player PlayerOf(const engine::Json& record) {
    auto it = record.find("player");
    if (it == record.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<std::int64_t>();
}

// The date of a record; throws for a record without one.
fx::DateTime DateOf(const engine::Json& record) {
    std::optional<fx::DateTime> date =
        Technical::ConvertDateStringToDateTime(engine::JsonValue<std::string>(record, "date", ""));
    if (!date) throw std::invalid_argument("an entry without its date");
    return *date;
}

std::string PathOf() { return DailyLedger::Folder() + DailyLedger::FILE_NAME; }

}  // namespace

DailyLedger DailyLedger::Load() {
    DailyLedger ledger;
    if (folder_.empty()) return ledger;
    std::optional<std::string> text = engine::ReadFile(PathOf());
    if (!text) return ledger;
    std::optional<engine::Json> root = engine::ParseRecord(*text);
    // One try spans both parts: a single entry without a readable date discards the claim and all
    // the results, and the empty return keeps a half-filled ledger from getting out.
    try {
        if (!root || !root->is_object()) throw std::invalid_argument("not a JSON object");
        if (auto claim = root->find("bonusClaim"); claim != root->end() && claim->is_object()) {
            BonusClaim c;
            c.player = PlayerOf(*claim);
            c.date = DateOf(*claim);
            c.step = engine::JsonValue<int>(*claim, "step", 0);
            c.confirmed = engine::JsonValue<bool>(*claim, "confirmed", false);
            ledger.bonusClaim = c;
        }
        if (auto list = root->find("results"); list != root->end() && list->is_array())
            for (const engine::Json& entry : *list) {
                PendingResult p;
                p.player = PlayerOf(entry);
                p.date = DateOf(entry);
                p.result.isOnTime = engine::JsonValue<bool>(entry, "isOnTime", false);
                p.result.steps = engine::JsonValue<int>(entry, "steps", 0);
                p.result.time = engine::JsonValue<float>(entry, "time", 0);
                ledger.results.push_back(p);
            }
    } catch (const std::exception& e) {
        engine::Log::Warning(PathOf() + " cannot be read (" + e.what() + "): it is started anew");
        return {};
    }
    return ledger;
}

void DailyLedger::Save() const {
    // Load answers a missing folder with an empty ledger, but here it is an error, so that the
    // caller learns its entry was not kept; DailyWon then sends its result once instead.
    if (folder_.empty()) throw std::runtime_error("the daily records have no data folder");
    engine::Json root = engine::Json::object();
    if (bonusClaim) {
        root["bonusClaim"] = {{"player", PlayerJson(bonusClaim->player)},
                              {"date", Technical::ConvertDateTimeToDateString(bonusClaim->date)},
                              {"step", bonusClaim->step},
                              {"confirmed", bonusClaim->confirmed}};
    }
    engine::Json list = engine::Json::array();
    for (const PendingResult& p : results) {
        engine::Json entry = {{"player", PlayerJson(p.player)},
                              {"date", Technical::ConvertDateTimeToDateString(p.date)}};
        const engine::Json record = p.result.ToJson();
        // The result's fields go in beside player and date, the level at which Load looks for
        // them.
        for (auto it = record.begin(); it != record.end(); ++it) entry[it.key()] = it.value();
        list.push_back(entry);
    }
    root["results"] = list;
    engine::WriteFileAtomic(PathOf(), root.dump(2) + "\n");
}
