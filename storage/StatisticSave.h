// Updates of the lifetime statistics after a win, a loss or a won daily challenge. Each
// operation reads the whole record from the parameter file, changes it and writes it back.
// A stored line that is not a statistics record, or a failing write, ends the operation
// with an error line in the log and leaves the stored record as it was; the caller (the
// result pop-up) goes on.
#pragma once

#include <array>
#include <string>

#include "storage/StatisticData.h"

// How a game ended, as the statistics count it.
struct GameResult {
    int score = 0;          // 200 minus the moves
    float gameTime = 0;     // seconds
    int steps = 0;
    bool usedUndo = false;
    bool drawThree = false;  // which draw record counts it
    bool vegas = false;      // which high score it may raise
};

class StatisticSave {
public:
    // A win, in its draw mode.
    static void SaveWon(const GameResult& result);
    // A loss, in its draw mode.
    static void SaveLose(const GameResult& result);
    // A won daily challenge: one more crown, the trophies recomputed.
    static void SaveDaily();

    // The stored record; a new all-zero one when nothing is stored. Throws
    // std::runtime_error when the stored line is not a statistics record.
    static StatisticInfo Read();
    // The record's one line of JSON, keys in field order, and back. Keys that are missing
    // read as 0 (records of earlier versions); anything of the wrong kind throws.
    static std::string Serialize(const StatisticInfo& info);
    static StatisticInfo Parse(const std::string& text);
    // The fields of a draw record in field order, as the statistics screen shows them:
    // integers in decimal, times (minutes) as the float's default text.
    static std::array<std::string, StatisticData::FIELD_COUNT> FieldTexts(const StatisticData& data);
    static int TrophiesFor(int crowns) { return crowns / StatisticInfo::CROWNS_PER_TROPHY; }
};
