/*
 * Judges a move from the card, the kind of pile and its top card alone, keeping no state between
 * calls.
 */
#include "rules/MoveRule.h"

namespace rules {
namespace {

constexpr int ACE = 0;
constexpr int KING = 12;
constexpr int DIAMONDS = 1;
constexpr int HEARTS = 2;

bool IsRed(CardSerialized card) { return card.suit == DIAMONDS || card.suit == HEARTS; }

}  // namespace

bool IsCorrectStep(CardSerialized card, PileKind target, std::optional<CardSerialized> top) {
    switch (target) {
        case PileKind::Tableau:
            if (!top) return card.number == KING;
            // A red 6 (number 5) fits a black 7 (number 6): 5 + 1 == 6.
            return IsRed(*top) != IsRed(card) && card.number + 1 == top->number;
        case PileKind::Foundation:
            if (!top) return card.number == ACE;
            return top->suit == card.suit && card.number - 1 == top->number;
        case PileKind::Stock:
        case PileKind::Waste:
            return false;
    }
    // Reached only when target holds none of the four enumerators.
    return false;
}

}  // namespace rules
