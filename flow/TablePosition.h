// The table as the solver takes it: the piles' cards, the face of each column card, the
// game's draw and Vegas modes and the turn-overs of the stock used so far. Reading it costs
// a walk over the 52 cards and is done only when the table has changed.
#pragma once

#include <optional>

#include "solver/Position.h"
#include "solver/SolutionStep.h"

class Card;
class CardsStack;

namespace tableposition {

// None while a pile of the table is missing (a scene without its table).
std::optional<solver::Position> Read(bool drawThree, bool vegas);

// The pile of the table a solver's pile names, and the card of the table that lies where
// the solver's step takes it from; none when the table does not hold it.
CardsStack* PileOf(solver::PileRef pile);
Card* CardOf(rules::CardSerialized card);

}  // namespace tableposition
