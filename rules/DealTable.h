// Where the deal puts each deck position: 0-27 onto the columns, column 6 first (seven
// cards) down to column 0 (one), each column's last card face up; 28-51 face down onto
// the stock, 51 on top. The deal animation and the saving of a game cut short during it
// both read it.
#pragma once

namespace rules {

struct DealSlot {
    int column;   // 0-6, or STOCK
    bool faceUp;
    static constexpr int STOCK = -1;
};

constexpr DealSlot DealSlotOf(int deckPosition) {
    constexpr int FIRST[7] = {27, 25, 22, 18, 13, 7, 0};  // first deck position of each column
    if (deckPosition < 28)
        for (int column = 0; column < 7; ++column)
            if (deckPosition >= FIRST[column] && deckPosition <= FIRST[column] + column)
                return {column, deckPosition == FIRST[column] + column};
    return {DealSlot::STOCK, false};
}

}  // namespace rules
