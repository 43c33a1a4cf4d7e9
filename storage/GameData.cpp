#include "storage/GameData.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <exception>
#include <limits>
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
    SetCoins(coins);
    LoadStoredSettings();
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
    Files::StoreParam(Files::Param::Coins, std::to_string(_coins));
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
    if (!std::isfinite(value)) return std::to_string(value);
    // The exact value rounded to seven significant digits, as "d.dddddde+XX".
    char scientific[32];
    auto [end, error] = std::to_chars(scientific, scientific + sizeof scientific, double(value),
                                      std::chars_format::scientific, FLOAT_DIGITS - 1);
    if (error != std::errc()) return std::to_string(value);
    std::string_view text(scientific, std::size_t(end - scientific));
    const bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    const std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits += c;
    const int exponent = std::stoi(std::string(text.substr(e + 1)));
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // Past 1e15 either way (never a game's value) the exponent form keeps the text short.
    if (exponent > 15 || exponent < -15) {
        char general[32];
        auto [gend, gerror] = std::to_chars(general, general + sizeof general, double(value),
                                            std::chars_format::general, FLOAT_DIGITS);
        return gerror == std::errc() ? std::string(general, gend) : std::to_string(value);
    }
    // Written out without an exponent: "95", "75.9", "0.001", "12345680".
    std::string out = negative ? "-" : "";
    if (exponent < 0) {
        out += "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    } else {
        const std::size_t whole = std::size_t(exponent) + 1;
        if (digits.size() <= whole) {
            out += digits + std::string(whole - digits.size(), '0');
        } else {
            out += digits.substr(0, whole) + "." + digits.substr(whole);
        }
    }
    return out;
}

double GameData::JsonNumber(float value) {
    if (!std::isfinite(value)) return value;
    const std::string text = FloatText(value);
    double number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() ? number : double(value);
}

namespace {

// A stored value of the key within [min, max]; absent when nothing is stored, and absent
// with a warning when what is stored is no such value: an option line that a hand or
// another program damaged takes its default, and the saved game is resumed all the same.
template <class T, class Parse>
std::optional<T> StoredValue(Files::Param param, const std::string& text, T min, T max, Parse parse) {
    if (text.empty()) return std::nullopt;
    const std::string name = Files::ParamName(param);
    try {
        const T value = parse(text, name);
        if (value >= min && value <= max) return value;
        Log::Warning(name + " is out of range: \"" + text + "\": the default is used");
    } catch (const std::exception& e) {
        Log::Warning(std::string(e.what()) + ": the default is used");
    }
    return std::nullopt;
}

std::optional<int> StoredInt(Files::Param param, int min = INT_MIN, int max = INT_MAX) {
    return StoredValue<int>(param, Files::ReadParam(param), min, max, GameData::ParseStoredInt);
}

// The options' setters store what they set; a resume must not depend on that (a full disk,
// a folder in the file's place): a failed write is logged and the restore goes on.
template <class Hook, class Value>
void CallStoring(const Hook& hook, Value value) {
    if (!hook) return;
    try {
        hook(value);
    } catch (const std::exception& e) {
        Log::Warning(std::string("An option could not be stored while the game resumes: ") + e.what());
    }
}

}  // namespace

void GameData::LoadStoredSettings() {
    GameData* data = Instance();
    if (!data) return;
    const RestoreHooks& hooks = restoreHooks;
    // One damaged line costs only its own value, with the same checks as a resume.
    try {
        if (Files::ReadParam(Files::Param::IsLeftHandMode) == "1" && hooks.setHandModeAtStart)
            hooks.setHandModeAtStart(true);
    } catch (const std::exception& e) {
        Log::Warning(std::string("Left-hand mode is not restored: ") + e.what());
    }
    if (const std::string drawThree = Files::ReadParam(Files::Param::IsDrawThree); !drawThree.empty())
        if (hooks.showDrawThreeOption) hooks.showDrawThreeOption(drawThree == "1");
    if (const std::string vegas = Files::ReadParam(Files::Param::IsVegasMode); !vegas.empty())
        if (hooks.showVegasOption) hooks.showVegasOption(vegas == "1");
    if (auto deal = StoredInt(Files::Param::WinningDeal, 0, 100)) data->SetWinningDeal(*deal);
    if (auto complexity = StoredInt(Files::Param::Complexity, 0, 100)) data->SetComplexity(*complexity);
    if (auto score = StoredInt(Files::Param::ScoreBest)) data->scoreBest = score;
    if (auto steps = StoredInt(Files::Param::StepsBest, 0)) data->stepsBest = steps;
    if (auto time = StoredValue<float>(Files::Param::TimeBest, Files::ReadParam(Files::Param::TimeBest), 0.f,
                                       std::numeric_limits<float>::max(), ParseStoredFloat))
        data->timeBest = time;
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
        CallStoring(hooks.setDrawThreeOption, true);
        Log::Info("sdsdsdsd");
    } else {
        bool on = drawThree == "1";
        CallStoring(hooks.setDrawThreeOption, on);
        call(hooks.setDrawThreeGame, on);
    }

    // 4. Vegas mode: on unless it is stored as something other than "1".
    const std::string vegas = Files::ReadParam(Files::Param::IsVegasMode);
    bool vegasOn = vegas.empty() || vegas == "1";
    CallStoring(hooks.setVegasOption, vegasOn);
    call(hooks.setVegasGame, vegasOn);

    // 5-6. The winnable-deal settings, percentages as the sliders give them; the defaults
    // are not written back here.
    data->SetWinningDeal(StoredInt(Files::Param::WinningDeal, 0, 100).value_or(DEFAULT_WINNING_DEAL));
    Log::Info(std::to_string(data->WinningDeal()));
    data->SetComplexity(StoredInt(Files::Param::Complexity, 0, 100).value_or(DEFAULT_COMPLEXITY));
    Log::Info(std::to_string(data->Complexity()));

    // 7. The seed of the deal on the table (a replay deals it again).
    std::optional<int> seed = StoredInt(Files::Param::GameSeed);
    call(hooks.setGameSeed, seed ? *seed : rules::SeededRandom::FromClock().Next());

    // 8-10. The best results; one that is no result is no best.
    const std::string scoreBest = Files::ReadParam(Files::Param::ScoreBest);
    if (!scoreBest.empty()) Log::Info(scoreBest);
    if (auto score = StoredValue<int>(Files::Param::ScoreBest, scoreBest, INT_MIN, INT_MAX, ParseStoredInt))
        data->scoreBest = score;
    if (auto steps = StoredInt(Files::Param::StepsBest, 0)) data->stepsBest = steps;
    const std::string timeBest = Files::ReadParam(Files::Param::TimeBest);
    if (auto time = StoredValue<float>(Files::Param::TimeBest, timeBest, 0.f,
                                       std::numeric_limits<float>::max(), ParseStoredFloat))
        data->timeBest = time;

    Log::Info("LoadGameData End");
}
