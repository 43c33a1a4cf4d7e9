/*
 * Adds finished-game results to the stored tables by reading, changing and rewriting the whole
 * record. The three save methods differ in the table and sort order they hand to Add, and Update
 * wraps that change between Read and Serialize. Parse checks the shape strictly and throws, and
 * Update turns the exception into a log line.
 */
#include "storage/TrophySave.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/Json.h"
#include "engine/Log.h"
#include "storage/Files.h"
#include "storage/GameData.h"

namespace {

[[noreturn]] void NotARecord(const std::string& what) {
    throw std::runtime_error("The stored top-ten tables are not a tables record: " + what);
}

template <class T>
std::vector<T> ParseList(const engine::Json& record, const char* key) {
    std::vector<T> list;
    auto it = record.find(key);
    // A missing key counts as an empty table, so a record with just "score" still loads.
    if (it == record.end()) return list;
    if (!it->is_array()) NotARecord(std::string("\"") + key + "\" is not a list");
    for (const engine::Json& entry : *it) {
        // A time may be stored as 12 or 12.5, but a score or step count of 12.5 is refused rather
        // than cut to 12.
        bool fits = std::is_same_v<T, float> ? entry.is_number() : entry.is_number_integer();
        if (!fits) NotARecord(std::string("\"") + key + "\" holds something other than a number");
        list.push_back(entry.get<T>());
    }
    return list;
}

// Appends, sorts stably by `before` and keeps the first ten. Only the last entry ever
// drops from a full table, but a table stored longer (by hand) is cut to ten as well.
template <class T, class Before>
void Add(std::vector<T>& list, T value, Before before) {
    list.push_back(value);
    std::stable_sort(list.begin(), list.end(), before);
    // The check keeps resize from padding a short table with zeros. In a full score table ending
    // in 20, a new 20 sorts eleventh and is dropped here.
    if (list.size() > TrophySave::TABLE_SIZE) list.resize(TrophySave::TABLE_SIZE);
}

template <class F>
void Update(F&& change) {
    // Reading is inside the try too: when Parse throws, SaveParam is never reached, so an
    // unreadable line is not replaced by a table holding just the new entry.
    try {
        TrophyData data = TrophySave::Read();
        change(data);
        Files::SaveParam(Files::Param::Trophy, TrophySave::Serialize(data));
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
}

}  // namespace

TrophyData TrophySave::Read() { return Parse(Files::ReadParam(Files::Param::Trophy)); }

TrophyData TrophySave::Parse(const std::string& text) {
    if (text.empty() || text == "{}") return {};
    std::optional<engine::Json> record = engine::ParseRecord(text);
    if (!record) NotARecord("not valid JSON");
    if (!record->is_object()) NotARecord("not an object");
    TrophyData data;
    data.score = ParseList<int>(*record, "score");
    data.times = ParseList<float>(*record, "times");
    data.steps = ParseList<int>(*record, "steps");
    return data;
}

std::string TrophySave::Serialize(const TrophyData& data) {
    engine::Json record;
    record["score"] = data.score;
    // Starting from an explicit array writes an empty table as [], not null, which ParseList would
    // refuse on the next read.
    engine::Json times = engine::Json::array();
    for (float time : data.times) times.push_back(GameData::JsonNumber(time));
    record["times"] = times;
    record["steps"] = data.steps;
    return engine::DumpRecord(record);
}

void TrophySave::SaveNewScore(int score) {
    Update([score](TrophyData& data) { Add(data.score, score, std::greater<int>()); });
}

void TrophySave::SaveNewTime(float time) {
    Update([time](TrophyData& data) { Add(data.times, time, std::less<float>()); });
}

void TrophySave::SaveNewStep(int step) {
    Update([step](TrophyData& data) { Add(data.steps, step, std::greater<int>()); });
}
