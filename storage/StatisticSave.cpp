/*
 * Keeps the lifetime statistics by running each update as one read-change-write over the single
 * stored line. SaveWon, SaveLose and SaveDaily hand Update a lambda; Update parses the stored
 * record, lets the lambda alter it in memory and writes the whole record back. ForEachField is the
 * shared list of a draw record's fields, so storing, parsing and the screen texts follow the same
 * names and order. Parsing throws on a value of the wrong kind, which stops an update before its
 * write.
 */
#include "storage/StatisticSave.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "engine/Json.h"
#include "engine/Log.h"
#include "storage/Files.h"
#include "storage/GameData.h"

namespace {

constexpr float SECONDS_PER_MINUTE = 60;

// Visits the fields of a draw record in declaration order, which is the stored order and
// the order of the screen's texts.
template <class Record, class F>
void ForEachField(Record& d, F&& f) {
    // The strings are the stored keys, so changing one would make existing records read as 0 for
    // that field. The number of calls here must equal StatisticData::FIELD_COUNT, because
    // FieldTexts sizes its array by it.
    f("WonGame", d.WonGame);
    f("LostGame", d.LostGame);
    f("ShortestTime", d.ShortestTime);
    f("LongestTime", d.LongestTime);
    f("AverageTime", d.AverageTime);
    f("FewestTime", d.FewestTime);
    f("MostMoves", d.MostMoves);
    f("WinsWithoutUndo", d.WinsWithoutUndo);
    f("HighStandarScore", d.HighStandarScore);
    f("HighVegasScore", d.HighVegasScore);
    f("CurrentWinStrick", d.CurrentWinStrick);
    f("LongestWinStrick", d.LongestWinStrick);
}

engine::Json DrawJson(const StatisticData& data) {
    engine::Json record = engine::Json::object();
    ForEachField(data, [&record](const char* key, const auto& value) {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, float>)
            record[key] = GameData::JsonNumber(value);
        else
            record[key] = value;
    });
    return record;
}

// Never returns, so a caller may go on to use the value it has just checked.
[[noreturn]] void NotARecord(const std::string& what) {
    throw std::runtime_error("The stored statistics are not a statistics record: " + what);
}

void ReadInt(const engine::Json& record, const char* key, int& out) {
    auto it = record.find(key);
    // A missing key leaves out untouched, which is the field's default of 0 for a fresh record.
    if (it == record.end()) return;
    if (!it->is_number_integer()) NotARecord(std::string("\"") + key + "\" is not a whole number");
    out = it->get<int>();
}

void ReadFloat(const engine::Json& record, const char* key, float& out) {
    auto it = record.find(key);
    if (it == record.end()) return;
    // Whole numbers pass too, so a time stored as 5 reads as 5.0.
    if (!it->is_number()) NotARecord(std::string("\"") + key + "\" is not a number");
    out = it->get<float>();
}

StatisticData ParseDraw(const engine::Json& record, const char* key) {
    StatisticData data;
    auto it = record.find(key);
    if (it == record.end()) return data;
    if (!it->is_object()) NotARecord(std::string("\"") + key + "\" is not a record");
    ForEachField(data, [&it](const char* field, auto& value) {
        // The branch must be chosen at compile time: ReadInt takes an int& and cannot bind to a
        // float field, nor ReadFloat to an int one.
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, float>)
            ReadFloat(*it, field, value);
        else
            ReadInt(*it, field, value);
    });
    return data;
}

void Write(const StatisticInfo& info) {
    Files::SaveParam(Files::Param::Statistic, StatisticSave::Serialize(info));
}

// The draw record of the game that ended.
StatisticData& DrawOf(StatisticInfo& info, const GameResult& result) {
    return result.drawThree ? info.Draw3 : info.Draw1;
}

// Runs one read-change-write; an error ends it in the log (see the header).
template <class F>
void Update(F&& change) {
    try {
        // Read and change both come before Write, so an exception in either skips the write.
        StatisticInfo info = StatisticSave::Read();
        change(info);
        Write(info);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
}

}  // namespace

StatisticInfo StatisticSave::Read() {
    std::string stored = Files::ReadParam(Files::Param::Statistic);
    // Nothing stored is the ordinary first start, so it is answered here and not passed to Parse
    // as a malformed record.
    return stored.empty() ? StatisticInfo{} : Parse(stored);
}

std::string StatisticSave::Serialize(const StatisticInfo& info) {
    engine::Json record;
    record["Draw1"] = DrawJson(info.Draw1);
    record["Draw3"] = DrawJson(info.Draw3);
    record["Crowns"] = info.Crowns;
    record["Tropies"] = info.Tropies;
    return engine::DumpRecord(record);
}

StatisticInfo StatisticSave::Parse(const std::string& text) {
    std::optional<engine::Json> record = engine::ParseRecord(text);
    if (!record) NotARecord("not valid JSON");
    if (!record->is_object()) NotARecord("not an object");
    StatisticInfo info;
    info.Draw1 = ParseDraw(*record, "Draw1");
    info.Draw3 = ParseDraw(*record, "Draw3");
    ReadInt(*record, "Crowns", info.Crowns);
    ReadInt(*record, "Tropies", info.Tropies);
    return info;
}

std::array<std::string, StatisticData::FIELD_COUNT> StatisticSave::FieldTexts(const StatisticData& data) {
    std::array<std::string, StatisticData::FIELD_COUNT> texts;
    std::size_t i = 0;
    ForEachField(data, [&](const char*, const auto& value) {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, float>)
            texts[i++] = GameData::FloatText(value);
        else
            texts[i++] = std::to_string(value);
    });
    return texts;
}

void StatisticSave::SaveWon(const GameResult& result) {
    Update([&result](StatisticInfo& info) {
        const float minutes = result.gameTime / SECONDS_PER_MINUTE;
        const int steps = result.steps;
        const int score = result.score;
        // Has to be a reference into info: changes made to a copy would not reach the record
        // Update writes.
        StatisticData& d = DrawOf(info, result);
        // Counted first because the mean below divides by the number of wins including this one.
        d.WonGame += 1;
        if (!result.usedUndo) d.WinsWithoutUndo += 1;
        if (d.LongestTime < minutes) d.LongestTime = minutes;
        // 0 is "no win yet" for the minima and the mean: a record written before these
        // fields were kept holds 0 in them whatever its wins, and starts them afresh.
        if (d.ShortestTime <= 0 || minutes < d.ShortestTime) d.ShortestTime = minutes;
        // Moves the old mean by this win's share of the difference, so no sum of times is stored.
        // With a mean of 5 over 3 wins, a win of 9 minutes gives 5 + (9 - 5) / 4 = 6, the same as
        // 24 / 4.
        d.AverageTime =
            d.AverageTime <= 0 ? minutes : d.AverageTime + (minutes - d.AverageTime) / float(d.WonGame);
        if (d.FewestTime <= 0 || float(steps) < d.FewestTime) d.FewestTime = float(steps);
        d.MostMoves = std::max(d.MostMoves, steps);
        // Only the high score of the mode played can rise. Both start at 0, so a negative score,
        // such as -50 after 250 moves, is not recorded.
        int& high = result.vegas ? d.HighVegasScore : d.HighStandarScore;
        if (high < score) high = score;
        d.CurrentWinStrick += 1;
        if (d.CurrentWinStrick >= d.LongestWinStrick) d.LongestWinStrick = d.CurrentWinStrick;
    });
}

void StatisticSave::SaveLose(const GameResult& result) {
    Update([&result](StatisticInfo& info) {
        StatisticData& d = DrawOf(info, result);
        d.LostGame += 1;
        // Ends the run only; LongestWinStrick keeps the best one.
        d.CurrentWinStrick = 0;
    });
}

void StatisticSave::SaveDaily() {
    Update([](StatisticInfo& info) {
        info.Crowns += 1;
        // Derived from the new total and not incremented, so the two stay in step: crown 59 gives
        // 59 / 30 = 1 trophy, crown 60 gives 2.
        info.Tropies = TrophiesFor(info.Crowns);
    });
}
