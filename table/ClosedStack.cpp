/*
 * Makes the pile the current stock, replacing an earlier one, and puts each card at the pile's own
 * position.
 */
#include "table/ClosedStack.h"

engine::Ref<ClosedStack> ClosedStack::Instance;

void ClosedStack::Register() {
    deckType = Overlay;
    Instance = engine::Ref<ClosedStack>(this);
}

engine::Vec2 ClosedStack::GetCardPositionInStack(const Card*) const { return Position(); }

void ClosedStack::ShowPicture(const engine::SpritePtr& picture) {
    if (stackImage) stackImage->SetSprite(picture);
}
