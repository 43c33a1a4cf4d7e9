// The three top-ten tables of finished games, stored together as one line of JSON under
// Trophy in the parameter file: {"score":[...],"times":[...],"steps":[...]}.
#pragma once

#include <vector>

struct TrophyData {
    std::vector<int> score;    // highest first
    std::vector<float> times;  // minutes, shortest first
    std::vector<int> steps;    // move counts, largest first (not smallest first as for times)

    bool operator==(const TrophyData&) const = default;
};
