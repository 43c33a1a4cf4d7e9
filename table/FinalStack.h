// A foundation: built up in suit from the Ace. It bursts and glows when a card arrives.
#pragma once

#include <optional>

#include "engine/ParticleSystem.h"
#include "table/CardData.h"
#include "table/CardsStack.h"

class FinalStack : public CardsStack {
public:
    static std::array<engine::Ref<FinalStack>, 4> Instance;

    engine::ParticleSystem* particleSystem = nullptr;

    std::optional<CardData::Suit> StackSuit() const { return _stackSuit; }
    void SetStackSuit(std::optional<CardData::Suit> suit);
    std::optional<CardData::Color> StackColor() const;
    void PlayBurst();

    engine::Vec2 GetCardPositionAtIndex(int id) const override;
    void OnCardGot(Card* card) override;

    static constexpr float GLOW_FADE_TIME = 0.5f;

protected:
    void Register() override;

private:
    std::optional<CardData::Suit> _stackSuit;
};
