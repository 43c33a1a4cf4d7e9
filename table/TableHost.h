// What the card table needs to know of the game played on it. The table owns this
// interface and the game controller implements it, so the table is a library the game
// drives: it never reaches up into the game, the menus or the scene.
#pragma once

#include "engine/Graphics.h"
#include "rules/DeckModel.h"

class Card;

class TableHost {
public:
    virtual ~TableHost();

    // The game on the table, or none (a table without a game takes no presses).
    static TableHost* Current() { return current; }

    // The modes of the game on the table.
    virtual bool IsDrawThree() const = 0;
    virtual bool IsLeftHand() const = 0;
    virtual bool IsVegas() const = 0;

    // Whether a press on a card is taken now (not during a deal, an automatic finish, an
    // open offer or after the end of the game).
    virtual bool TakesPresses() const = 0;
    // A card was pressed (its press was taken) and released.
    virtual void CardPressed(Card* card) = 0;
    virtual void CardReleased(Card* card) = 0;
    // Whether a game is being played: arrivals on a foundation sound only then.
    virtual bool IsPlaying() const = 0;
    // A move was recorded in the history (an undo is reported too, after UndoStarted).
    virtual void StepDone() = 0;
    virtual void UndoStarted() = 0;
    // The table changed without a recorded move (the waste turned back into the stock).
    virtual void TableChanged() = 0;
    // The history was emptied.
    virtual void HistoryCleared() = 0;
    // A tap removes the hint's shadow.
    virtual void DismissHint() = 0;

    // The pictures of the cards: the face of a card by its place in the deal, the back,
    // and the card's full size (a turning card narrows and widens to it).
    virtual engine::SpritePtr CardFace(int idInDeck) const = 0;
    virtual engine::SpritePtr CardBack() const = 0;
    virtual engine::Vec2 CardSize() const = 0;
    // The deck now on the table, after its cards were given their identities.
    virtual void SetDeck(const rules::DeckSerialized& deck) = 0;

protected:
    // The implementation registers itself while it lives.
    void RegisterHost() { current = this; }
    void UnregisterHost() {
        if (current == this) current = nullptr;
    }

private:
    static inline TableHost* current = nullptr;
};
