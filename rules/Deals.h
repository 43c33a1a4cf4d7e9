// The deal generators, as plain functions from a seed to a deck of 52 identities. Deck
// positions 0-27 are the tableau (column 6 first, positions 0-6, down to column 0 at
// position 27) and 28-51 the stock, position 51 on top.
//
// A random deal depends on its seed alone. The winnable deals are built backwards from
// four finished foundations; their seed fixes the tableau and the stock's contents, but
// the shared random source (which the game never reseeds) orders the draw-three stock and
// picks the positions that mixing exchanges, so two runs of one seed can differ there.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "rules/DeckModel.h"
#include "rules/SeededRandom.h"

namespace rules {

// The application's shared random source: an integer drawn uniformly from min to max - 1.
using SharedDraw = std::function<int(int min, int max)>;

inline constexpr int DECK_SIZE = 52;

// Shuffles Ace of Clubs, Two of Diamonds, Three of Hearts, ... with 52 seeded draws.
DeckSerialized DealRandom(int randomSeed);
// A winnable draw-one deal.
DeckSerialized DealWinEasy(int randomSeed, int complexity, SharedDraw shared);
// A winnable draw-three deal: Aces to Sevens in the tableau, Eights to Kings in the stock.
DeckSerialized DealWinDraw3Hard(int randomSeed, int complexity, SharedDraw shared);
// Exchanges randomly picked cards between positions 0-24 and 25-50 of a full deck; the
// higher the complexity, the more. Below complexity 2 the deck is left alone. Position 51
// is never touched.
void MixFinalDeck(DeckSerialized& deck, int complexity, SeededRandom& rand, SharedDraw shared);

// One line per pair of positions holding the same card:
// "Error! In the deck 2 copies of card: " + number name + "   " + suit name.
std::vector<std::string> CheckDeckLines(const DeckSerialized& deck);

// "Ace" .. "King" and "Clubs" .. "Spades"; a value out of range reads as its digits.
std::string NumberName(int number);
std::string SuitName(int suit);

}  // namespace rules
