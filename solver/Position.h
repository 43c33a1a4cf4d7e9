// A position of the table as the solver takes it: the seven columns, the four foundations,
// the waste and the stock, card for card, with the game's options and the turn-overs
// already used. The game builds one from its piles, the tools from a deal.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "rules/DeckModel.h"

namespace solver {

inline constexpr int COLUMNS = 7;
inline constexpr int FOUNDATIONS = 4;

struct ColumnCard {
    rules::CardSerialized card;
    bool faceUp = false;

    bool operator==(const ColumnCard&) const = default;
};

struct Position {
    std::array<std::vector<ColumnCard>, COLUMNS> tableau;                     // bottom first
    std::array<std::vector<rules::CardSerialized>, FOUNDATIONS> foundations;  // Ace first
    std::vector<rules::CardSerialized> waste;  // bottom first; the last card is the one shown
    std::vector<rules::CardSerialized> stock;  // bottom first; the last card is drawn next
    bool drawThree = false;
    bool vegas = false;
    int turnOversUsed = 0;  // the stock's turn-over counter (counted in Vegas games only)

    // The table just after the game deals `deck` (52 cards in deck order).
    static Position FromDeal(const rules::DeckSerialized& deck, bool drawThree, bool vegas);

    // Empty when the position could arise in play: every card once, foundations built up in
    // suit from an Ace, columns of face-down cards under a face-up run that builds down in
    // alternating colours, at most 24 cards in the stock and the waste together. Otherwise
    // what is wrong, in a line.
    std::string Check() const;

    // Every card is on a foundation.
    bool IsWon() const;

    bool operator==(const Position&) const = default;
};

}  // namespace solver
