// The keyboard's hand on the table: a focus that the arrow keys move over the piles and
// the face-up cards of a column, and a card it can pick up and put down. Enter on a card
// picks it up with the cards above it; Enter on another pile puts them down there by the
// rule of the drop; Enter on the same card again is a tap. Two rings show the focus and the
// card in hand; they are outlines around the cards, so no rank is ever hidden.
#pragma once

#include "engine/Component.h"
#include "engine/Graphics.h"
#include "engine/Ref.h"

class Card;
class CardsStack;

class TableFocus : public engine::Component {
public:
    enum class Direction { Left, Right, Up, Down };

    // Set by the scene: the two rings, drawn over the cards (hidden until used).
    engine::Image* focusRing = nullptr;
    engine::Image* heldRing = nullptr;
    // How far a ring stands out around the cards it marks, in table units.
    static constexpr float RING_MARGIN = 9;

    static TableFocus* Instance();
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    bool Shown() const { return shown_; }
    // The first key shows the focus where it was (at first on the stock); later keys move it.
    void Move(Direction direction);
    // Enter: shows the focus, or picks up, puts down or taps as said above.
    void Activate();
    // The card in hand, if any.
    Card* Held() const;
    // The mouse or a panel took over: the rings go and the card in hand is let go in place.
    void Hide();

    // A tap on the stock: it draws, or turns the waste over when it is empty.
    static void TapStock();
    // Puts the ring around a card and the cards above it on its pile (an empty pile's
    // place without a card), or hides it without a pile.
    static void Surround(engine::Image* ring, const Card* from, const CardsStack* pile);

    // What the focus is on: a pile, and for a column the card (its place in the pile).
    CardsStack* FocusedPile() const;
    Card* FocusedCard() const;

private:
    void Release();
    void Normalize();
    CardsStack* Neighbour(Direction direction) const;

    engine::Ref<CardsStack> pile_;
    int index_ = -1;  // the focused card's place in its pile; the top card when out of range
    engine::Ref<Card> held_;
    bool shown_ = false;
};
