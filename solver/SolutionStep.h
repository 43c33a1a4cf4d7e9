// One step of a solution, in the terms the game replays: a card moved from one pile to
// another (with the cards above it, from a column), a draw from the stock, or a turn-over
// of the waste onto the empty stock. Both of the last two are a tap on the stock.
#pragma once

#include <string>

#include "rules/DeckModel.h"

namespace solver {

struct PileRef {
    enum class Kind { Tableau, Foundation, Waste, Stock };
    Kind kind = Kind::Stock;
    int index = 0;  // the column 0-6 or the foundation 0-3; 0 for the waste and the stock

    bool operator==(const PileRef&) const = default;
};

struct SolutionStep {
    enum class Kind { Move, Draw, TurnOver };
    Kind kind = Kind::Move;
    rules::CardSerialized card;  // the card moved, or the first card drawn; nothing for a turn-over
    PileRef from;
    PileRef to;

    bool operator==(const SolutionStep&) const = default;
};

// "t0".."t6", "f0".."f3", "waste", "stock": the driver's pile names.
std::string PileName(PileRef pile);
// "7H t2 f0", "draw", "turn over".
std::string StepText(const SolutionStep& step);
// The driver command that replays the step: "drag 7H f0" or "stock".
std::string StepCommand(const SolutionStep& step);

}  // namespace solver
