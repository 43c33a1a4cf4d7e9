// The stock: undealt cards face down, all at the pile position.
#pragma once

#include "engine/Graphics.h"
#include "table/CardsStack.h"

class ClosedStack : public CardsStack {
public:
    static engine::Ref<ClosedStack> Instance;

    int cardsReturnedCounter = 0;
    engine::SpritePtr enabledStack;
    engine::SpritePtr blockedStack;
    engine::Image* stackImage = nullptr;  // the stock's own picture, seen when it is empty

    engine::Vec2 GetCardPositionInStack(const Card* card) const override;
    void ShowPicture(const engine::SpritePtr& picture);
    // A tap on the stock's place: on the empty stock it turns the waste over, within the
    // Vegas limit; while cards lie there it draws.
    void Clicked();
    void ReturnCardsToStack();

protected:
    void Register() override;
};
