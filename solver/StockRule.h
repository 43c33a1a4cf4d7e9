// When the waste may be turned back over onto the empty stock: always, except in Vegas
// games, where drawing one allows no turn-over and drawing three allows two. The table's
// stock applies the same rule; this copy lets the solver run without the table.
#pragma once

namespace solver {

inline constexpr int VEGAS_DRAW_THREE_TURN_OVERS = 2;

constexpr bool MayTurnOverStock(bool vegas, bool drawThree, int turnOversUsed) {
    return !vegas || (drawThree && turnOversUsed < VEGAS_DRAW_THREE_TURN_OVERS);
}

// How many more turn-overs the rule allows; a large number stands for no limit.
constexpr int TurnOversLeft(bool vegas, bool drawThree, int turnOversUsed) {
    if (!vegas) return 1 << 20;
    if (!drawThree) return 0;
    const int left = VEGAS_DRAW_THREE_TURN_OVERS - turnOversUsed;
    return left > 0 ? left : 0;
}

}  // namespace solver
