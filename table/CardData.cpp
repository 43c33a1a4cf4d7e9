/*
 * Turns suit and rank numbers into names, and brings the host's deck description and the card
 * pictures back in line with the card objects.
 */
#include "table/CardData.h"

#include "table/Card.h"
#include "table/TableHost.h"

const char* CardData::SuitName(int suit) {
    static const char* const NAMES[] = {"Clubs", "Diamonds", "Hearts", "Spades"};
    return suit >= 0 && suit < 4 ? NAMES[suit] : "";
}

const char* CardData::NumberName(int number) {
    // Ranks count from zero: 0 is "Ace", 12 is "King", and 13 gives an empty string.
    static const char* const NAMES[] = {"Ace", "Two", "Three", "Four", "Five", "Six", "Seven",
                                        "Eight", "Nine", "Ten", "Jack", "Queen", "King"};
    return number >= 0 && number < 13 ? NAMES[number] : "";
}

void CardData::RefreshData() {
    TableHost* host = TableHost::Current();
    if (!host) return;
    rules::DeckSerialized deck;
    for (int i = 0; i < Card::DECK_SIZE; ++i) {
        Card* card = Card::cards[std::size_t(i)].Get();
        // An empty slot is skipped, so later cards move up in the description.
        if (!card) continue;
        deck.cardsSerialized.push_back({int(card->cardData.number), int(card->cardData.suit)});
    }
    // The deck goes to the host before ShowSide asks that host for pictures.
    host->SetDeck(deck);
    for (int i = 0; i < Card::DECK_SIZE; ++i)
        if (Card* card = Card::cards[std::size_t(i)].Get()) card->ShowSide(card->cardData.isOpened);
}
