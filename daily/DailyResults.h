// A won daily challenge on its way to the cloud. The win is first written to the data
// folder (DailyLedger), then sent: the stored result of that day and the crowns are read,
// the better result is kept and a crown counted once per day (daily::MergeDayResult), and
// both copies of the result and the crown count go in one update. Only a confirmed update
// takes the win off the ledger; until then it is sent again, at every start and every
// half minute, so no result is lost and no crown is counted twice whatever the network does.
#pragma once

#include <cstdint>
#include <vector>

#include "daily/DailyLedger.h"
#include "engine/Routine.h"
#include "fx/Technical.h"
#include "storage/DailyGameResult.h"

class DailyResults {
public:
    static constexpr float RETRY_SECONDS = 30;

    // What GameData::DailyWon hands on: the moves, the game clock and the challenge's date.
    // The result is on time exactly when that date is today.
    static void DailyWon(int steps, float time, fx::DateTime dailyDate);
    // Stores one result: `stored` becomes true once the cloud holds it (or already held an
    // equal or better one). Runs on the GameData object.
    static engine::Routine DailyWonServerSave(DailyGameResult result, fx::DateTime dailyDate, bool& stored);

    // Starts sending the player's results of the ledger, oldest first, unless that runs.
    static void SendPending();
    static bool Sending() { return sending_; }

    // The player's results not yet confirmed by the cloud.
    static std::vector<DailyLedger::PendingResult> Pending(std::int64_t player);
    static bool IsPending(std::int64_t player, const fx::DateTime& date);

private:
    static engine::Routine Sender();
    static inline bool sending_ = false;
};
