/*
 * Pins down how a serialized pile behaves: what a new record holds, how cards are read and removed
 * at both ends, when there is room for another, and which accesses throw. Pile() builds the
 * fixtures and leaves the capacity at 0 unless a test asks for more. Each test makes its own
 * piles, so no state passes between them.
 */
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "rules/DeckModel.h"

using rules::CardSerialized;
using rules::DeckSerialized;

namespace {

DeckSerialized Pile(std::vector<CardSerialized> cards, int capacity = 0) {
    DeckSerialized pile;
    pile.cardsSerialized = std::move(cards);
    pile.capacity = capacity;
    return pile;
}

}  // namespace

TEST(DeckSerializedTest, NewRecordsAreEmpty) {
    const CardSerialized card;
    EXPECT_EQ(card.number, 0);
    EXPECT_EQ(card.suit, 0);
    const DeckSerialized deck;
    EXPECT_TRUE(deck.cardsSerialized.empty());
    EXPECT_EQ(deck.capacity, 0);
    EXPECT_FALSE(deck.isOpenedLastCard);
    EXPECT_FALSE(deck.IsHasCards());
    EXPECT_FALSE(deck.IsEnabled());
}

TEST(DeckSerializedTest, EndsAreReadAndRemovedInPlace) {
    DeckSerialized pile = Pile({{0, 0}, {5, 1}, {12, 3}});
    EXPECT_EQ(pile.FirstCardSerialized(), (CardSerialized{0, 0}));
    EXPECT_EQ(pile.LastCardSerialized(), (CardSerialized{12, 3}));
    // The index hands out a reference, so this write must show up in cardsSerialized itself.
    pile[1] = {7, 2};
    EXPECT_EQ(pile.cardsSerialized[1], (CardSerialized{7, 2}));

    pile.RemoveFirstCard();
    EXPECT_EQ(pile.cardsSerialized, (std::vector<CardSerialized>{{7, 2}, {12, 3}}));
    pile.RemoveLastCard();
    EXPECT_EQ(pile.cardsSerialized, (std::vector<CardSerialized>{{7, 2}}));
    EXPECT_TRUE(pile.IsHasCards());
    pile.RemoveLastCard();
    EXPECT_FALSE(pile.IsHasCards());
}

TEST(DeckSerializedTest, RoomDependsOnCapacity) {
    struct Case {
        int size;
        int capacity;
        bool enabled;
    };
    // Room means size strictly below capacity. An overfull 8 of 7 must also count as full, which a
    // plain size != capacity test would get wrong.
    const Case cases[] = {{0, 0, false}, {0, 1, true},  {6, 7, true},
                          {7, 7, false}, {8, 7, false}, {23, 24, true}};
    for (const Case& c : cases) {
        const DeckSerialized pile = Pile(std::vector<CardSerialized>(c.size), c.capacity);
        EXPECT_EQ(pile.IsEnabled(), c.enabled) << c.size << " of " << c.capacity;
    }
}

TEST(DeckSerializedTest, ReachingPastThePileThrows) {
    DeckSerialized pile = Pile({{1, 1}});
    EXPECT_THROW(pile[1], std::out_of_range);
    EXPECT_THROW(pile[-1], std::out_of_range);
    pile.RemoveFirstCard();
    // Reading through a const reference checks the bounds of the const index as well as those of
    // the writable one above.
    const DeckSerialized& empty = pile;
    EXPECT_THROW(empty[0], std::out_of_range);
    EXPECT_THROW(empty.FirstCardSerialized(), std::out_of_range);
    EXPECT_THROW(empty.LastCardSerialized(), std::out_of_range);
    EXPECT_THROW(pile.RemoveFirstCard(), std::out_of_range);
    EXPECT_THROW(pile.RemoveLastCard(), std::out_of_range);
}
