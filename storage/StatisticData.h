// The lifetime statistics: one record per draw mode, the crowns of daily challenges won and
// the trophies they earn. Stored as one line of JSON under Statistic in the parameter
// file, with the fields' names as keys, in this order; the misspelt names are the keys
// other installations read, so they stay.
#pragma once

// The statistics of one draw mode. Times are minutes.
struct StatisticData {
    int WonGame = 0;
    int LostGame = 0;
    // The shortest winning time.
    float ShortestTime = 0;
    // The longest winning time.
    float LongestTime = 0;
    // The mean winning time over every win counted in WonGame.
    float AverageTime = 0;
    // The fewest moves of a won game. The name says time, the screen shows it beside the
    // times, but a second "shortest time" would tell the player nothing: this is the pair
    // of MostMoves. The field keeps its stored name and its float type; the value is a
    // whole number.
    float FewestTime = 0;
    // The most moves of a won game.
    int MostMoves = 0;
    int WinsWithoutUndo = 0;
    int HighStandarScore = 0;
    int HighVegasScore = 0;
    // Wins since the last loss, and the longest such run.
    int CurrentWinStrick = 0;
    int LongestWinStrick = 0;

    static constexpr int FIELD_COUNT = 12;
    bool operator==(const StatisticData&) const = default;
};

struct StatisticInfo {
    StatisticData Draw1;
    StatisticData Draw3;
    // Daily challenges won on this device, on time or not.
    int Crowns = 0;
    // One trophy per full 30 crowns: the 30th crown earns the first (a month of daily
    // challenges), the 60th the second.
    int Tropies = 0;

    static constexpr int CROWNS_PER_TROPHY = 30;
    bool operator==(const StatisticInfo&) const = default;
};
