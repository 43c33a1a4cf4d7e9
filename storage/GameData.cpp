#include "storage/GameData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/Log.h"
#include "rules/SeededRandom.h"
#include "storage/Files.h"

using engine::Log;

std::optional<std::int64_t> GameData::playerId;
int GameData::_coins = 0;

namespace {

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view BLANKS = " \t";
    std::size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

// from_chars takes no leading '+', which other writers of these files may have put there.
std::string_view WithoutPlus(std::string_view text) {
    return text.size() > 1 && text[0] == '+' && text[1] != '-' ? text.substr(1) : text;
}

[[noreturn]] void NotANumber(std::string_view what, std::string_view text, const char* kind) {
    throw std::runtime_error(std::string(what) + " is not " + kind + ": \"" + std::string(text) + "\"");
}

}  // namespace

void GameData::Awake() { RegisterSingleton(); }

void GameData::Start() {
    const std::string stored = Files::ReadParam(Files::Param::Coins);
    int coins = DEFAULT_COINS;
    if (!stored.empty()) {
        // A damaged line must not stop the scene from starting: the balance starts again
        // from the first-run value, which the setter then writes over the damaged line.
        try {
            coins = ParseStoredInt(stored, "Coins");
        } catch (const std::exception& e) {
            Log::Warning(std::string(e.what()) + ": the balance starts again from " +
                         std::to_string(DEFAULT_COINS));
        }
    }
    try {
        SetCoins(coins);
    } catch (const std::exception& e) {
        // The balance is kept and shown; only storing it failed.
        Log::Error(e.what());
    }
}

void GameData::DailyWon(int steps, float time, fx::DateTime dailyDate) {
    if (dailyWonHook) dailyWonHook(steps, time, dailyDate);
}

void GameData::SetCoins(int value) {
    _coins = std::max(0, value);
    // Shown before it is stored: a failing write (which throws) still leaves the screen
    // showing the balance the game holds.
    if (GameData* data = Instance())
        for (engine::Text* output : data->coinsOutputs)
            if (output) output->SetText(std::to_string(_coins));
    Files::SaveParam(Files::Param::Coins, std::to_string(_coins));
}

void GameData::SetComplexity(int value) {
    Log::Info("Complexity has been changed from " + std::to_string(_complexity) + " to " +
              std::to_string(value));
    _complexity = value;
}

void GameData::SetWinningDeal(int value) {
    Log::Info("WinningDeal has been changed from " + std::to_string(_winningDeal) + " to " +
              std::to_string(value));
    _winningDeal = value;
}

int GameData::ParseStoredInt(std::string_view text, std::string_view what) {
    std::string_view digits = WithoutPlus(Trimmed(text));
    int value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        NotANumber(what, text, "a whole number");
    return value;
}

float GameData::ParseStoredFloat(std::string_view text, std::string_view what) {
    std::string_view digits = WithoutPlus(Trimmed(text));
    float value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        !std::isfinite(value))
        NotANumber(what, text, "a number");
    return value;
}

std::string GameData::FloatText(float value) {
    char text[64];
    // Fixed notation keeps "1000000" from becoming "1e+06"; past 1e15 (never a game's
    // value) the general form keeps the text short.
    auto format = std::fabs(value) < 1e15f ? std::chars_format::fixed : std::chars_format::general;
    auto [end, error] = std::to_chars(text, text + sizeof text, value, format);
    if (error != std::errc()) return std::to_string(value);
    return std::string(text, end);
}

void GameData::LoadGameData() {
    Log::Info("LoadGameData Start");
    GameData* data = Instance();
    if (!data) throw std::runtime_error("There is no player data to restore");
    const RestoreHooks& hooks = restoreHooks;
    auto call = [](const auto& hook, auto value) {
        if (hook) hook(value);
    };

    // 2. Left-hand mode.
    const std::string hand = Files::ReadParam(Files::Param::IsLeftHandMode);
    if (hand.empty() || hand == "1") {
        if (hand.empty()) Log::Info(hooks.isLeftHandMode && hooks.isLeftHandMode() ? "True" : "False");
        try {
            call(hooks.setHandModeAtStart, hand == "1");
        } catch (const std::exception& e) {
            Log::Error(std::string("Error during SwitchHandMode at the start: ") + e.what());
        }
    }

    // 3. Draw three. An empty value switches the option on but leaves the game's own
    // draw mode; every new game stores the value, so a saved game always has one.
    const std::string drawThree = Files::ReadParam(Files::Param::IsDrawThree);
    if (drawThree.empty()) {
        call(hooks.setDrawThreeOption, true);
        Log::Info("sdsdsdsd");
    } else {
        bool on = drawThree == "1";
        call(hooks.setDrawThreeOption, on);
        call(hooks.setDrawThreeGame, on);
    }

    // 4. Vegas mode: on unless it is stored as something other than "1".
    const std::string vegas = Files::ReadParam(Files::Param::IsVegasMode);
    bool vegasOn = vegas.empty() || vegas == "1";
    call(hooks.setVegasOption, vegasOn);
    call(hooks.setVegasGame, vegasOn);

    // 5-6. The winnable-deal settings; the defaults are not written back here.
    const std::string winningDeal = Files::ReadParam(Files::Param::WinningDeal);
    data->SetWinningDeal(winningDeal.empty() ? DEFAULT_WINNING_DEAL
                                             : ParseStoredInt(winningDeal, "WinningDeal"));
    Log::Info(std::to_string(data->WinningDeal()));
    const std::string complexity = Files::ReadParam(Files::Param::Complexity);
    data->SetComplexity(complexity.empty() ? DEFAULT_COMPLEXITY : ParseStoredInt(complexity, "Complexity"));
    Log::Info(std::to_string(data->Complexity()));

    // 7. The seed of the deal on the table (a replay deals it again).
    const std::string seed = Files::ReadParam(Files::Param::GameSeed);
    call(hooks.setGameSeed, seed.empty() ? rules::SeededRandom::FromClock().Next() : ParseStoredInt(seed, "GameSeed"));

    // 8-10. The best results.
    const std::string scoreBest = Files::ReadParam(Files::Param::ScoreBest);
    if (!scoreBest.empty()) {
        Log::Info(scoreBest);
        data->scoreBest = ParseStoredInt(scoreBest, "ScoreBest");
    }
    const std::string stepsBest = Files::ReadParam(Files::Param::StepsBest);
    if (!stepsBest.empty()) data->stepsBest = ParseStoredInt(stepsBest, "StepsBest");
    const std::string timeBest = Files::ReadParam(Files::Param::TimeBest);
    if (!timeBest.empty()) data->timeBest = ParseStoredFloat(timeBest, "TimeBest");

    Log::Info("LoadGameData End");
}
