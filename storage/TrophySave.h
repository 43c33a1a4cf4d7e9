// Entries of the top-ten tables. Each operation reads the stored tables, adds its value,
// sorts its table (stably: a new entry comes after older equal ones), keeps the first ten
// and stores the record back. A stored line that is not a tables record, or a failing
// write, ends the operation with an error line in the log and stores nothing; the caller
// (the result pop-up) goes on.
#pragma once

#include <cstddef>
#include <string>

#include "storage/TrophyData.h"

class TrophySave {
public:
    static constexpr std::size_t TABLE_SIZE = 10;

    // Called by the win pop-up (all three, in this order) and by the loss pop-up (the score).
    static void SaveNewScore(int score);
    static void SaveNewTime(float time);  // minutes
    static void SaveNewStep(int step);

    // The stored tables; empty or "{}" gives three empty tables. Throws std::runtime_error
    // when the stored line is not a tables record.
    static TrophyData Read();
    static TrophyData Parse(const std::string& text);
    static std::string Serialize(const TrophyData& data);
};
