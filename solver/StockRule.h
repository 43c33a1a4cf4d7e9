// When the waste may be turned back over onto the empty stock: the game's own rule
// (rules/StockRule.h), and how many turn-overs it still allows.
#pragma once

#include "rules/StockRule.h"

namespace solver {

inline constexpr int VEGAS_DRAW_THREE_TURN_OVERS = rules::VEGAS_TURN_OVERS;

constexpr bool MayTurnOverStock(bool vegas, bool drawThree, int turnOversUsed) {
    return rules::CanTurnOverStock(vegas, drawThree, turnOversUsed);
}

// How many more turn-overs the rule allows; a large number stands for no limit.
constexpr int TurnOversLeft(bool vegas, bool drawThree, int turnOversUsed) {
    if (!vegas) return 1 << 20;
    if (!drawThree) return 0;
    const int left = VEGAS_DRAW_THREE_TURN_OVERS - turnOversUsed;
    return left > 0 ? left : 0;
}

}  // namespace solver
