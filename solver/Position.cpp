/*
 * Builds the starting position from a deck and tests whether a position hangs together. FromDeal
 * spreads the deck over columns and stock; Check works on any position, however it was filled, and
 * returns the first fault it meets. It accounts for the cards before it looks at the order within
 * piles, so the later tests can count on 52 distinct cards in range.
 */
#include "solver/Position.h"

#include "rules/DealTable.h"
#include "rules/Deals.h"
#include "solver/CardText.h"

namespace solver {
namespace {

constexpr int RANKS = 13;
constexpr int MAX_TALON = 24;
constexpr int MAX_COLUMN = 20;

bool IsRed(rules::CardSerialized c) { return c.suit == 1 || c.suit == 2; }

}  // namespace

Position Position::FromDeal(const rules::DeckSerialized& deck, bool drawThree, bool vegas) {
    Position p;
    p.drawThree = drawThree;
    p.vegas = vegas;
    for (int i = 0; i < rules::DECK_SIZE; ++i) {
        const rules::DealSlot slot = rules::DealSlotOf(i);
        // Deck order is kept within each pile, so the last stock card dealt is the first one
        // drawn.
        if (slot.column == rules::DealSlot::STOCK)
            p.stock.push_back(deck[i]);
        else
            p.tableau[std::size_t(slot.column)].push_back({deck[i], slot.faceUp});
    }
    return p;
}

std::string Position::Check() const {
    std::array<int, rules::DECK_SIZE> seen{};
    std::string fault;
    // The range test comes first because it keeps the index inside `seen`: the Seven of Hearts,
    // number 6 and suit 2, counts at 2 * 13 + 6 = 32.
    const auto count = [&](rules::CardSerialized c) {
        if (c.number < 0 || c.number >= RANKS || c.suit < 0 || c.suit >= 4) {
            if (fault.empty()) fault = "a card out of range";
            return;
        }
        if (++seen[std::size_t(c.suit * RANKS + c.number)] == 2 && fault.empty())
            fault = "the card " + CardName(c) + " is there twice";
    };
    for (const auto& column : tableau)
        for (const ColumnCard& c : column) count(c.card);
    for (const auto& foundation : foundations)
        for (rules::CardSerialized c : foundation) count(c);
    for (rules::CardSerialized c : waste) count(c);
    for (rules::CardSerialized c : stock) count(c);
    if (!fault.empty()) return fault;
    for (int id = 0; id < rules::DECK_SIZE; ++id)
        if (seen[std::size_t(id)] == 0)
            return "the card " + CardName({id % RANKS, id / RANKS}) + " is missing";

    for (int f = 0; f < FOUNDATIONS; ++f) {
        const auto& pile = foundations[std::size_t(f)];
        // An empty pile skips the loop, so `pile[0]` is read only when it exists.
        for (std::size_t i = 0; i < pile.size(); ++i)
            if (pile[i].number != int(i) || pile[i].suit != pile[0].suit)
                return "foundation " + std::to_string(f) + " is not built up in suit from an Ace";
    }
    for (int t = 0; t < COLUMNS; ++t) {
        const auto& column = tableau[std::size_t(t)];
        const std::string name = "column " + std::to_string(t);
        if (int(column.size()) > MAX_COLUMN) return name + " is too long";
        if (!column.empty() && !column.back().faceUp) return name + " has a face-down card on top";
        for (std::size_t i = 1; i < column.size(); ++i) {
            // The run rule starts at the first face-up card; from there a black Eight (7) may lie
            // on a red Nine (8), as 7 + 1 = 8.
            if (!column[i - 1].faceUp) continue;
            if (!column[i].faceUp) return name + " has a face-down card above a face-up one";
            const auto lower = column[i - 1].card, upper = column[i].card;
            if (upper.number + 1 != lower.number || IsRed(upper) == IsRed(lower))
                return name + " has a face-up run that does not build down in alternating colours";
        }
    }
    if (int(waste.size() + stock.size()) > MAX_TALON) return "more than 24 cards in the stock and the waste";
    if (turnOversUsed < 0) return "a negative turn-over count";
    return {};
}

// Looks at pile sizes only, so the answer means a win only for a position that passes Check.
bool Position::IsWon() const {
    for (const auto& f : foundations)
        if (f.size() != std::size_t(RANKS)) return false;
    return true;
}

}  // namespace solver
