// The parameter file: the game's small store of options and records, one value per line of
// "vardune.txt" in the application data folder, the line number being the key. Nothing is
// cached: every read reads the whole file and every write rewrites it (fifteen short lines),
// so the file on disk is always the one truth, even across a crash.
#pragma once

#include <string>

#include "engine/Component.h"
#include "fx/Singleton.h"

class Files : public engine::Component, public fx::Singleton<Files> {
public:
    // Line numbers of the file. They are the file format: other installations and earlier
    // versions read the same lines, so a number never changes and new keys only go at the end.
    enum Param : int {
        Coins = 0,
        IsLeftHandMode = 1,
        IsDrawThree = 2,
        PlayerId = 3,
        BackId = 4,
        WinningDeal = 5,
        GameSeed = 6,
        ScoreBest = 7,
        StepsBest = 8,
        TimeBest = 9,
        BackgroundId = 10,
        IsVegasMode = 11,
        Complexity = 12,
        Trophy = 13,
        Statistic = 14,
    };
    static constexpr int PARAM_COUNT = 15;
    // A file far larger than the game writes is damaged: its keys read as missing, and the
    // next write keeps it beside the new file under this suffix.
    static constexpr const char* DAMAGED_SUFFIX = ".damaged";

    // The full path of the file, set when the Files object wakes; empty before that (reads
    // then warn and writes throw).
    static inline std::string savePath;

    // The folder the file lives in. When set (tests, tools), it wins over the application's
    // data folder; an empty folder goes back to the application's.
    static void SetDataFolder(std::string folder);

    // The key's name as the log lines show it ("Coins" ... "Statistic").
    static std::string ParamName(Param param);

    // Stores value as the key's line. Values are kept byte for byte; a value holding a line
    // break would shift every later key, so it is refused. Throws std::runtime_error when
    // the file cannot be read or replaced; the file is then left as it was.
    static void SaveParam(Param param, const std::string& value);
    // Literal text goes to the text form; without this overload a const char* would pick
    // the bool form and store "1".
    static void SaveParam(Param param, const char* value) { SaveParam(param, std::string(value)); }
    // Logs "Saving param   " + the key's name, then stores "1" or "0".
    static void SaveParam(Param param, bool value);
    static void SaveParam(Param param, int value);
    // The same for callers that go on whatever the disk does (an option switch, a new
    // game): a failed write is logged as an error, the value stays in the game, and the
    // result says whether it was stored.
    static bool StoreParam(Param param, const std::string& value);
    static bool StoreParam(Param param, const char* value) { return StoreParam(param, std::string(value)); }
    static bool StoreParam(Param param, bool value);

    // The key's line without its line end. Never throws: a missing line, a missing or
    // unreadable file all give the warning and "" (an existing empty line is a value, "").
    static std::string ReadParam(Param param);
    // Exactly "1" is true; anything else, empty included, is false.
    static bool ReadFlag(Param param) { return ReadParam(param) == "1"; }

    void Awake() override;

private:
    static inline std::string dataFolder_;
};
