#include "flow/TablePosition.h"

#include "table/Card.h"
#include "table/CardsStack.h"
#include "table/ClosedStack.h"
#include "table/FinalStack.h"
#include "table/OpenedStack.h"

namespace tableposition {

namespace {

rules::CardSerialized Identity(const Card* card) {
    return {int(card->cardData.number), int(card->cardData.suit)};
}

std::vector<rules::CardSerialized> Identities(const CardsStack& pile) {
    std::vector<rules::CardSerialized> out;
    out.reserve(pile.cards.size());
    for (const Card* card : pile.cards) out.push_back(Identity(card));
    return out;
}

}  // namespace

std::optional<solver::Position> Read(bool drawThree, bool vegas) {
    const ClosedStack* stock = ClosedStack::Instance.Get();
    const OpenedStack* waste = OpenedStack::Instance.Get();
    if (!stock || !waste) return std::nullopt;
    solver::Position position;
    for (int i = 0; i < solver::COLUMNS; ++i) {
        const CardsStack* column = CardsStack::Instance[std::size_t(i)].Get();
        if (!column) return std::nullopt;
        auto& cards = position.tableau[std::size_t(i)];
        cards.reserve(column->cards.size());
        for (const Card* card : column->cards) cards.push_back({Identity(card), card->IsOpened()});
    }
    for (int i = 0; i < solver::FOUNDATIONS; ++i) {
        const FinalStack* foundation = FinalStack::Instance[std::size_t(i)].Get();
        if (!foundation) return std::nullopt;
        position.foundations[std::size_t(i)] = Identities(*foundation);
    }
    position.waste = Identities(*waste);
    position.stock = Identities(*stock);
    position.drawThree = drawThree;
    position.vegas = vegas;
    // The table counts turn-overs in Vegas games only, as the solver does.
    position.turnOversUsed = vegas ? stock->cardsReturnedCounter : 0;
    return position;
}

CardsStack* PileOf(solver::PileRef pile) {
    using Kind = solver::PileRef::Kind;
    switch (pile.kind) {
        case Kind::Tableau:
            return pile.index >= 0 && pile.index < 7 ? CardsStack::Instance[std::size_t(pile.index)].Get()
                                                     : nullptr;
        case Kind::Foundation:
            return pile.index >= 0 && pile.index < 4 ? FinalStack::Instance[std::size_t(pile.index)].Get()
                                                     : nullptr;
        case Kind::Waste:
            return OpenedStack::Instance.Get();
        case Kind::Stock:
            return ClosedStack::Instance.Get();
    }
    return nullptr;
}

Card* CardOf(rules::CardSerialized card) {
    for (auto& ref : Card::cards)
        if (Card* c = ref.Get(); c && Identity(c) == card) return c;
    return nullptr;
}

}  // namespace tableposition
