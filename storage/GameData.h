// What belongs to the player rather than to one game: coins, the winnable-deal settings,
// the best results and the cloud id. When the scene starts the coins are loaded, and what
// the player chose and won (the options, the winnable-deal settings, the bests) is read
// back, so that the first game is dealt as chosen and a win compares with the real bests;
// a resumed game then restores them all once more (LoadGameData).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Graphics.h"
#include "fx/Singleton.h"
#include "fx/Technical.h"
#include "storage/DailyGameResult.h"

class GameData : public engine::Component, public fx::Singleton<GameData> {
public:
    static constexpr int DEFAULT_COINS = 450;
    // What the winning-deal panel offers, and what a resume sets, while nothing was stored.
    static constexpr int DEFAULT_WINNING_DEAL = 70;
    static constexpr int DEFAULT_COMPLEXITY = 30;

    using DailyGameResult = ::DailyGameResult;

    std::vector<engine::Text*> coinsOutputs;
    static std::optional<std::int64_t> playerId;
    std::optional<int> scoreBest;
    std::optional<int> stepsBest;
    std::optional<float> timeBest;  // seconds

    void Awake() override;
    // Loads the coin balance, then the stored choices and bests (LoadStoredSettings).
    void Start() override;

    // Never negative; every write is shown in coinsOutputs and stored under Coins at once (a
    // failed store is logged: the game goes on with the balance it holds).
    static int Coins() { return _coins; }
    static void SetCoins(int value);
    // Each write logs "... has been changed from OLD to NEW"; neither is stored here (the
    // winning-deal panel stores them when the player confirms).
    int Complexity() const { return _complexity; }
    void SetComplexity(int value);
    int WinningDeal() const { return _winningDeal; }
    void SetWinningDeal(int value);

    // Reads of the player's settings that work without an instance (tests, start-up).
    static int WinningDealValue() { return Instance() ? Instance()->_winningDeal : 0; }
    static int ComplexityValue() { return Instance() ? Instance()->_complexity : 0; }

    // What a restore hands to the live game and the options above this layer; the scene
    // wires them. A hook that is not set is skipped.
    struct RestoreHooks {
        std::function<bool()> isLeftHandMode;
        std::function<void(bool)> setHandModeAtStart;  // may throw: logged, loading goes on
        std::function<void(bool)> setDrawThreeOption;
        std::function<void(bool)> setDrawThreeGame;
        std::function<void(bool)> setVegasOption;
        std::function<void(bool)> setVegasGame;
        std::function<void(int)> setGameSeed;
        // The options as stored, shown without storing them again (the start-up read).
        std::function<void(bool)> showDrawThreeOption;
        std::function<void(bool)> showVegasOption;
    };
    static inline RestoreHooks restoreHooks;

    // A daily challenge was won (moves, game clock in seconds, the challenge's date): the
    // daily features record it through dailyWonHook, which the scene wires.
    static void DailyWon(int steps, float time, fx::DateTime dailyDate);
    static inline std::function<void(int steps, float time, fx::DateTime dailyDate)> dailyWonHook;

    // Restores the options and the player data from the parameter file while a saved game
    // is resumed, before any card is placed. Nothing here may end the resume: a failed
    // mirroring of the table or a failed write of an option is logged and loading goes on,
    // and a stored value that is no number (or out of its range) takes its default with a
    // warning. Throws only when there is no player data at all.
    static void LoadGameData();
    // The start-up read, before any game: each option, winnable-deal setting and best that
    // is stored comes back; one that is not keeps the value a first run starts with (so a
    // new player starts with Vegas off and no bests). A damaged value is logged and skipped.
    // Writes none of the resume's log lines and stores nothing.
    static void LoadStoredSettings();

    // The stored forms of numbers, shared by everything that reads or writes records.
    // Decimal 32-bit integer (surrounding blanks allowed); throws std::runtime_error naming
    // `what` for anything else, an out-of-range value included.
    static int ParseStoredInt(std::string_view text, std::string_view what);
    // A finite single-precision number in the form FloatText writes (exponents accepted).
    static float ParseStoredFloat(std::string_view text, std::string_view what);
    // A single-precision number's own text: at most seven significant digits, without an
    // exponent for the magnitudes a game produces ("95", "75.9", "0.8022128"). Seven digits
    // are what a float holds; the eighth and ninth that would make the text read back to
    // the very same float are noise to every reader of the files and the screen (a resumed
    // clock may differ from the saved one by a hundred-thousandth of a second).
    static constexpr int FLOAT_DIGITS = 7;
    static std::string FloatText(float value);
    // The number a JSON record stores for a float: the double that prints as FloatText.
    static double JsonNumber(float value);

private:
    static int _coins;
    int _complexity = 0;
    int _winningDeal = 0;
};
