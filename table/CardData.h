// A card's identity: suit, rank, its place in its pile and in the deck, and its face.
#pragma once

#include <string>

#include "engine/Ref.h"

class Card;

struct CardData {
    enum Suit { Clubs = 0, Diamonds = 1, Hearts = 2, Spades = 3 };
    enum Number { Ace = 0, Two, Three, Four, Five, Six, Seven, Eight, Nine, Ten, Jack, Queen, King };
    enum Color { Red = 0, Black = 1 };

    Suit suit = Clubs;
    Number number = Ace;
    int idInStack = 0;
    int idInDeck = 0;
    engine::Ref<Card> card;
    bool isOpened = false;

    static Color ColorOf(Suit suit) { return (suit == Diamonds || suit == Hearts) ? Red : Black; }
    static const char* SuitName(int suit);
    static const char* NumberName(int number);

    // Rebuilds the game's deck description from the card objects and shows each card's
    // face or back (after a saved game has been read).
    static void RefreshData();
};
