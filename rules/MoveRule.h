// The rule of moves: whether a card may be laid on a pile. Play, hints and auto-finish all
// ask this one function, so they can never disagree about what is legal.
#pragma once

#include <optional>

#include "rules/DeckModel.h"

namespace rules {

enum class PileKind { Tableau, Foundation, Stock, Waste };

// `card` is the card that would lie directly on the pile (for a run of cards, its lowest);
// `top` is the pile's top card, absent when the pile is empty. Tableau columns build down
// in alternating colours from a King; foundations build up in suit from an Ace; nothing is
// ever laid on the stock or the waste. Where the card comes from is the caller's concern.
bool IsCorrectStep(CardSerialized card, PileKind target, std::optional<CardSerialized> top);

}  // namespace rules
