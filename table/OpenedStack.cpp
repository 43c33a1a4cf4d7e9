#include "table/OpenedStack.h"

#include <algorithm>

#include "table/Card.h"
#include "table/Constants.h"
#include "table/TableHost.h"

engine::Ref<OpenedStack> OpenedStack::Instance;

void OpenedStack::Register() {
    deckType = Stack3;
    Instance = engine::Ref<OpenedStack>(this);
}

engine::Vec2 OpenedStack::FanStep(int k) const {
    TableHost* host = TableHost::Current();
    float s = (host && host->IsLeftHand()) ? -1.f : 1.f;
    engine::Vec2 p = Position();
    return {p.x + Constants::CARDS_STACK_POSITION_DELTA_HORIZONTAL * float(k) * s, p.y};
}

engine::Vec2 OpenedStack::GetCardPositionInStack(const Card* card) const {
    // The top three fan out; a waste of one or two cards starts at the first step, where
    // drawing put them (counting back from the third step would move a lone card to the
    // third step whenever the table is laid out again).
    int n = std::max(int(cards.size()), 3);
    return FanStep(std::clamp(card->cardData.idInStack - n + 3, 0, 2));
}
