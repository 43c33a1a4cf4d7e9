// Builds decks and judges moves. The deal generators and the rule of moves are plain
// functions over plain values (DeckModel, Deals, MoveRule); this component applies them to
// the table: it clears the table before a deal and leaves the new deal in Game.deck.
#pragma once

#include "rules/DeckModel.h"
#include "fx/Singleton.h"

class Card;
class CardsStack;

class GameLogic : public engine::Component, public fx::Singleton<GameLogic> {
public:
    using CardSerialized = rules::CardSerialized;
    using DeckSerialized = rules::DeckSerialized;

    static int gameSeed;

    void Awake() override { RegisterSingleton(); }

    static void ClearGame();
    static void GenerateDeckRandom(int randomSeed);
    static void GenerateDeckWinEasy(int randomSeed, int complexity);
    static void GenerateDeckWinDraw3HardVersion(int randomSeed, int complexity);
    static void CheckDeck();
    static bool IsCorrectStep(const Card* card, const CardsStack* targetStack);
};
