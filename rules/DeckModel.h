// The deck model: a card identity as two numbers, and an ordered pile of identities. A
// deal is one such pile of 52 (position 0 first); the deal generators also use them as
// scratch piles with a capacity.
#pragma once

#include <vector>

namespace rules {

// One card identity. number: Ace 0 .. King 12; suit: Clubs 0, Diamonds 1, Hearts 2,
// Spades 3. An empty identity is the Ace of Clubs.
struct CardSerialized {
    int number = 0;
    int suit = 0;

    bool operator==(const CardSerialized&) const = default;
};

// An ordered pile of identities, index 0 at the bottom, the last index on top.
struct DeckSerialized {
    std::vector<CardSerialized> cardsSerialized;
    int capacity = 0;               // the most cards the pile may take
    bool isOpenedLastCard = false;  // part of the record; nothing reads or writes it

    // Reading or writing past the end, or taking from an empty pile, throws
    // std::out_of_range: a deck with a hole in it must never reach the table.
    CardSerialized& operator[](int id);
    const CardSerialized& operator[](int id) const;
    CardSerialized FirstCardSerialized() const;
    CardSerialized LastCardSerialized() const;
    void RemoveFirstCard();
    void RemoveLastCard();

    bool IsHasCards() const { return !cardsSerialized.empty(); }
    // The pile still has room.
    bool IsEnabled() const { return static_cast<int>(cardsSerialized.size()) < capacity; }

    bool operator==(const DeckSerialized&) const = default;
};

}  // namespace rules
