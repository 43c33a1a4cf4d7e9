// Helpers of the solver's tests: positions written as card names, the game's deals, and an
// umpire that replays a solution by the game's rule of moves, with its own piles, so that a
// fault of the solver's table cannot hide a fault of the solver.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "solver/Position.h"
#include "solver/Solver.h"

namespace solvertest {

rules::CardSerialized Card(const std::string& name);
std::vector<rules::CardSerialized> Cards(const std::string& names);  // "7H KS AD"

// A column written bottom first, the face-down cards in brackets before the face-up run:
// "[AS 9C] 2S" is the Ace of Spades and the Nine of Clubs face down under the Two of Spades.
std::vector<solver::ColumnCard> Column(const std::string& text);

// Every suit's foundation built up to the given count (Clubs, Diamonds, Hearts, Spades),
// one suit to a foundation in that order.
void BuildFoundations(solver::Position& position, int clubs, int diamonds, int hearts, int spades);

// The game's deals: "random", "easy" or "hard", with the shared random source seeded from
// the seed, as the solving tool does.
rules::DeckSerialized Deal(const std::string& kind, int seed, int complexity);

// A deal of the game with each suit's cards below `home` on its foundation: the columns keep
// their face-down cards above the ones taken out, the stock its order. Few cards, many of
// them face down.
solver::Position DealWithLowCardsHome(int seed, int home, bool drawThree, bool vegas);

// Empty when the steps, played from the position by the rule of moves, the draws of one or
// three and the turn-over rule, are all legal and end with every card home; otherwise what
// went wrong.
std::string Umpire(const solver::Position& position, const std::vector<solver::SolutionStep>& steps);

// `steps` random legal steps from `p` (fewer when none is left), the same for the same seed;
// `passed`, when given, gets every position before a step.
solver::Position PlayRandomly(const solver::Position& p, int steps, unsigned seed,
                              std::vector<solver::Position>* passed = nullptr);

// A walk of every step the game's rules allow (a face-up card of a column, the waste's top or
// a foundation's top onto any pile, a draw, a turn-over), with none of the solver's
// shortcuts: won when some line wins within `limit` positions, otherwise lost, or undecided
// past the limit. With `keepSafeCardsHome` it knows one thing more, without which a walk of
// a larger position would never end: a card that no card left could ever lie on (both
// next-lower cards of the other colour home, and the card two lower of its colour in the
// other suit) never comes back down from its foundation.
enum class Walk { BreadthFirst, DepthFirst };
solver::Verdict WalkOfTheRules(const solver::Position& start, std::size_t limit, bool keepSafeCardsHome,
                               Walk order);

// Solve with a budget of positions only, so that the answer never depends on the machine.
solver::Result SolveWithin(const solver::Position& position, std::uint64_t states);

}  // namespace solvertest
