// A foundation: built up in suit from the Ace. It bursts and glows when a card arrives.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/ParticleSystem.h"
#include "table/CardData.h"
#include "table/CardsStack.h"

class FinalStack : public CardsStack {
public:
    static std::array<engine::Ref<FinalStack>, 4> Instance;

    engine::ParticleSystem* particleSystem = nullptr;
    // Given by the scene that builds the table: the burst's colour for each suit, the glow
    // that a card's arrival leaves (made under a parent) and its picture for each colour.
    std::vector<engine::Color> suitColors;
    std::function<engine::SceneObject*(engine::SceneObject* parent)> glowTemplate;
    std::vector<engine::SpritePtr> glowSprites;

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
