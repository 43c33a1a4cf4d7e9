// A static test that a position is lost: cards that block one another so that no order of
// moves can free them all. It looks at the board once, without playing a move, and costs
// well under a microsecond on most positions.
//
// The idea: in any line of play, call a card's first move the first time it leaves the
// place it has now (a column, the talon, or, for a card home already, its foundation).
// Every card that is not home must move at least once before the game is won, and each
// first move needs other first moves before it: a card under others needs the one lying
// on it to have moved; a card going home needs the card below it in its suit to have got
// home; a card laid in a column needs a card to lie on that has been bared (or a column that
// has been emptied, for a King). The test gathers, round after round, every first move whose
// needs can be met by first moves already gathered. What it never gathers can happen in no
// line of play; when that leaves a card that can never get home, the position is lost.
//
// Only needs that hold in every line of play are used, so the test is sound: it never calls
// a position lost that some line of moves can win. It proves less than a search: it does
// not see that a card can carry only one card at a time, nor the order in which the draws
// bring up the stock.
#pragma once

#include "solver/Board.h"

namespace solver::detail {

// True only when no sequence of legal moves wins from the board as it stands.
bool ProvenDead(const Board& board);

}  // namespace solver::detail
