#include "storage/GameData.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "storage/Files.h"

std::optional<std::int64_t> GameData::playerId;
int GameData::_coins = 0;

void GameData::Awake() { RegisterSingleton(); }

void GameData::Start() {
    std::string stored = Files::ReadParam(Files::Param::Coins);
    SetCoins(stored.empty() ? DEFAULT_COINS : std::stoi(stored));
}

void GameData::SetCoins(int value) {
    _coins = std::max(0, value);
    Files::SaveParam(Files::Param::Coins, std::to_string(_coins));
    if (GameData* data = Instance())
        for (engine::Text* output : data->coinsOutputs)
            if (output) output->SetText(std::to_string(_coins));
}

void GameData::SetComplexity(int value) {
    engine::Log::Info("Complexity has been changed from " + std::to_string(_complexity) + " to " + std::to_string(value));
    _complexity = value;
}

void GameData::SetWinningDeal(int value) {
    engine::Log::Info("WinningDeal has been changed from " + std::to_string(_winningDeal) + " to " +
                      std::to_string(value));
    _winningDeal = value;
}
