// What belongs to the player rather than to one game: coins, the winnable-deal settings,
// the best results and the cloud id.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Graphics.h"
#include "fx/Singleton.h"

class GameData : public engine::Component, public fx::Singleton<GameData> {
public:
    static constexpr int DEFAULT_COINS = 450;

    std::vector<engine::Text*> coinsOutputs;
    static std::optional<std::int64_t> playerId;
    std::optional<int> scoreBest;
    std::optional<int> stepsBest;
    std::optional<float> timeBest;

    void Awake() override;
    void Start() override;

    static int Coins() { return _coins; }
    static void SetCoins(int value);
    int Complexity() const { return _complexity; }
    void SetComplexity(int value);
    int WinningDeal() const { return _winningDeal; }
    void SetWinningDeal(int value);

    // Reads of the player's settings that work without an instance (tests, start-up).
    static int WinningDealValue() { return Instance() ? Instance()->_winningDeal : 0; }
    static int ComplexityValue() { return Instance() ? Instance()->_complexity : 0; }

private:
    static int _coins;
    int _complexity = 0;
    int _winningDeal = 0;
};
