/*
 * Converts cards to and from short text through two index strings: a character's place in RANKS or
 * SUITS is the card's number or suit, so what CardName prints for a card in range reads back as
 * the same card.
 */
#include "solver/CardText.h"

namespace solver {
namespace {

constexpr std::string_view RANKS = "A23456789TJQK";
constexpr std::string_view SUITS = "CDHS";

char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

}  // namespace

std::string CardName(rules::CardSerialized card) {
    if (card.number < 0 || card.number >= int(RANKS.size()) || card.suit < 0 ||
        card.suit >= int(SUITS.size()))
        return "??";
    return {RANKS[std::size_t(card.number)], SUITS[std::size_t(card.suit)]};
}

std::optional<rules::CardSerialized> ParseCardName(std::string_view name) {
    char rank = 0;
    char suit = 0;
    if (name.size() == 2) {
        rank = Upper(name[0]);
        suit = Upper(name[1]);
    } else if (name.size() == 3 && name[0] == '1' && name[1] == '0') {
        rank = 'T';
        suit = Upper(name[2]);
    } else {
        return std::nullopt;
    }
    // "10h" has become T and H by now, giving number 9 and suit 2; "7X" finds no suit and yields
    // nothing.
    const auto number = RANKS.find(rank);
    const auto suitIndex = SUITS.find(suit);
    if (number == std::string_view::npos || suitIndex == std::string_view::npos) return std::nullopt;
    return rules::CardSerialized{int(number), int(suitIndex)};
}

}  // namespace solver
