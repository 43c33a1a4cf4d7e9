// What the daily features keep in the data folder until the cloud has confirmed it: the
// last bonus claim (so that a bonus is paid once per day however the network behaves) and
// the daily results won but not yet stored in the cloud (so that none is lost). One small
// JSON file, replaced atomically; every change is read, changed and written whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fx/Technical.h"
#include "storage/DailyGameResult.h"

class DailyLedger {
public:
    static constexpr const char* FILE_NAME = "/daily.json";

    // The player an entry belongs to; absent: won or claimed before the id was known, and
    // then taken by the id this installation gets.
    using Player = std::optional<std::int64_t>;

    struct BonusClaim {
        Player player;
        fx::DateTime date;       // the internet date of the claim
        int step = 0;            // the series step reached, 0 to 5
        bool confirmed = false;  // the cloud holds it
    };
    struct PendingResult {
        Player player;
        fx::DateTime date;  // the challenge's date
        DailyGameResult result;
    };

    std::optional<BonusClaim> bonusClaim;
    std::vector<PendingResult> results;  // oldest first

    // The data folder; empty: nothing is kept (a scene without one, as in tests of the table).
    static void SetFolder(std::string folder) { folder_ = std::move(folder); }
    static const std::string& Folder() { return folder_; }

    // The stored ledger; a missing file is an empty one, and so is a broken one (logged).
    static DailyLedger Load();
    // Replaces the file atomically. Throws std::runtime_error when it cannot be written or
    // when there is no data folder.
    void Save() const;

    // Whether an entry of `owner` is one of the player's.
    static bool Belongs(const Player& owner, std::int64_t player) { return !owner || *owner == player; }

private:
    static inline std::string folder_;
};
