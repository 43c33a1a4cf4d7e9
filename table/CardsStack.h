// A pile of cards. A plain CardsStack is a tableau column; the stock, the waste and the
// foundations derive from it. Piles are registered at creation in static registries.
#pragma once

#include <array>
#include <vector>

#include "engine/SceneObject.h"

class Card;

class CardsStack : public engine::Component {
public:
    enum DeckType { Overlay = 0, NotOverlay = 1, Stack3 = 2 };

    static std::array<engine::Ref<CardsStack>, 7> Instance;

    DeckType deckType = NotOverlay;
    engine::Vec2 rectPositionAlbum{};
    engine::Vec2 rectPositionPortrait{};
    bool isShivering = false;
    int id = 0;
    engine::SceneObject* Rect = nullptr;
    std::vector<Card*> cards;

    void Awake() override;

    Card* GetLastCard() const { return cards.empty() ? nullptr : cards.back(); }
    Card* RootOpenedCard() const;
    engine::Vec2 Position() const;
    // Where the layout puts the pile: its place for the orientation, mirrored for the left
    // hand. Every layout change goes through this, so the two never undo each other.
    engine::Vec2 LayoutPosition(bool landscape, bool leftHand) const {
        engine::Vec2 p = landscape ? rectPositionAlbum : rectPositionPortrait;
        return leftHand ? engine::Vec2{-p.x, p.y} : p;
    }

    virtual engine::Vec2 GetCardPositionInStack(const Card* card) const;
    virtual engine::Vec2 GetCardPositionAtIndex(int id) const;
    virtual void OnCardGot(Card* card);
    virtual void OnCardLeft(Card* card);

    // The kind of pile, by exact class (a tableau column is a CardsStack itself).
    bool IsTableau() const;

protected:
    // Subclasses register themselves in their own registries instead.
    virtual void Register();
};
