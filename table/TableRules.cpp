/*
 * Translates a live card and pile into the plain values the shared rule of moves judges. The
 * pile's exact class gives its kind, and its last card, when there is one, gives the top.
 */
#include "table/TableRules.h"

#include <optional>
#include <typeinfo>

#include "rules/MoveRule.h"
#include "table/Card.h"
#include "table/ClosedStack.h"
#include "table/FinalStack.h"

bool TableRules::IsCorrectStep(const Card* card, const CardsStack* targetStack) {
    rules::PileKind kind;
    // Only the exact class counts as tableau; a class not named here is judged as waste.
    if (typeid(*targetStack) == typeid(CardsStack))
        kind = rules::PileKind::Tableau;
    else if (typeid(*targetStack) == typeid(FinalStack))
        kind = rules::PileKind::Foundation;
    else if (typeid(*targetStack) == typeid(ClosedStack))
        kind = rules::PileKind::Stock;
    else
        kind = rules::PileKind::Waste;
    // Stays without a value for an empty pile.
    std::optional<rules::CardSerialized> top;
    if (const Card* t = targetStack->GetLastCard())
        top = rules::CardSerialized{int(t->cardData.number), int(t->cardData.suit)};
    return rules::IsCorrectStep({int(card->cardData.number), int(card->cardData.suit)}, kind, top);
}
