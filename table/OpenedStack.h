// The waste: the drawn cards, fanned so that the top three can be read.
#pragma once

#include "table/CardsStack.h"

class OpenedStack : public CardsStack {
public:
    static engine::Ref<OpenedStack> Instance;

    engine::Vec2 GetCardPositionInStack(const Card* card) const override;
    // Place of fan step k (0..2): to the right, or to the left in left-hand mode.
    engine::Vec2 FanStep(int k) const;
    // Slides the waste's cards to their fan steps.
    void AlignCards();

protected:
    void Register() override;
};
