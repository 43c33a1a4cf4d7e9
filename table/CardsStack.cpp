/*
 * Base behaviour of a pile: it registers itself by id, works out where its cards lie and keeps the
 * shadow on its top card as cards come and go.
 */
#include "table/CardsStack.h"

#include <typeinfo>

#include "table/Card.h"
#include "table/Constants.h"

std::array<engine::Ref<CardsStack>, 7> CardsStack::Instance;

void CardsStack::Awake() {
    Rect = Object();
    Register();
}

void CardsStack::Register() {
    // An id outside 0 to 6 leaves the pile unregistered; a repeated id replaces the earlier pile.
    if (id >= 0 && id < int(Instance.size())) Instance[std::size_t(id)] = engine::Ref<CardsStack>(this);
}

// Compares the exact dynamic class, so a derived pile gives false.
bool CardsStack::IsTableau() const { return typeid(*this) == typeid(CardsStack); }

engine::Vec2 CardsStack::Position() const { return Rect ? Rect->AnchoredPosition() : engine::Vec2{}; }

Card* CardsStack::RootOpenedCard() const {
    for (Card* c : cards)
        if (c->cardData.isOpened) return c;
    return nullptr;
}

engine::Vec2 CardsStack::GetCardPositionInStack(const Card* card) const {
    return GetCardPositionAtIndex(card->cardData.idInStack);
}

engine::Vec2 CardsStack::GetCardPositionAtIndex(int id) const {
    // The step below a card depends on the card it lies on, not on itself.
    engine::Vec2 p = Position();
    // At spacings of 50 and 20, two closed cards and an open one put index 3 at 20 + 20 + 50 = 90
    // below the pile.
    for (int i = 0; i < id && i < int(cards.size()); ++i)
        p.y -= cards[std::size_t(i)]->cardData.isOpened ? Constants::CARDS_STACK_POSITION_DELTA_VERTICAL
                                                        : Constants::CARDS_STACK_POSITION_DELTA_VERTICAL_CLOSED;
    return p;
}

void CardsStack::OnCardGot(Card*) {
    for (std::size_t i = 0; i + 1 < cards.size(); ++i) cards[i]->SetShadowVisible(false);
    if (!cards.empty()) cards.back()->SetShadowVisible(true);
}

void CardsStack::OnCardLeft(Card*) {
    if (!cards.empty()) cards.back()->SetShadowVisible(true);
}
