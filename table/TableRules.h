// The rule of moves applied to the live table: the card and the pile are read as plain
// values and judged by the one rule of moves the hints and the auto-finish share.
#pragma once

class Card;
class CardsStack;

struct TableRules {
    // Whether the card may be laid on top of the pile. Asked about the one card that is
    // tapped or dragged, never about the cards it carries.
    static bool IsCorrectStep(const Card* card, const CardsStack* targetStack);
};
