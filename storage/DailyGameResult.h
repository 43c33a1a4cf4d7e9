// The player's result of one daily challenge, as the cloud stores it under the date: a
// plain record whose field names are the stored keys, in this order.
#pragma once

#include "engine/Json.h"

struct DailyGameResult {
    bool isOnTime = false;  // won on the challenge's own date
    int steps = 0;          // moves
    float time = 0;         // the game clock, seconds

    engine::Json ToJson() const {
        engine::Json record;
        record["isOnTime"] = isOnTime;
        record["steps"] = steps;
        record["time"] = engine::JsonFloat(time);
        return record;
    }
};
