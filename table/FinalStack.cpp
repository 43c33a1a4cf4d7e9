/*
 * Registers the foundations by id and marks a card's arrival with a particle burst and a fading
 * glow coloured from the pile's suit. The glow is optional; the burst request and the base class's
 * shadow update do not depend on it.
 */
#include "table/FinalStack.h"

#include "engine/Scene.h"
#include "fx/Technical.h"
#include "table/Card.h"
#include "table/Constants.h"


std::array<engine::Ref<FinalStack>, 4> FinalStack::Instance;

void FinalStack::Register() {
    deckType = Overlay;
    if (id >= 0 && id < int(Instance.size())) Instance[std::size_t(id)] = engine::Ref<FinalStack>(this);
}

// Clearing the suit leaves the burst in its last colour, and a suit beyond suitColors is stored
// without changing the colour.
void FinalStack::SetStackSuit(std::optional<CardData::Suit> suit) {
    _stackSuit = suit;
    if (suit && particleSystem && std::size_t(*suit) < suitColors.size())
        particleSystem->SetColor(suitColors[std::size_t(*suit)]);
}

std::optional<CardData::Color> FinalStack::StackColor() const {
    if (!_stackSuit) return std::nullopt;
    return CardData::ColorOf(*_stackSuit);
}

void FinalStack::PlayBurst() {
    if (particleSystem) particleSystem->Play();
}

// The base GetCardPositionInStack calls this too, so both ways of asking give the pile position.
engine::Vec2 FinalStack::GetCardPositionAtIndex(int) const { return Position(); }

void FinalStack::OnCardGot(Card* card) {
    PlayBurst();
    if (glowTemplate && Card::cardsParent) {
        engine::SceneObject* glow = glowTemplate(Card::cardsParent.Get());
        if (glow->ChildCount() > 0) glow->Child(0)->SetActive(false);
        glow->SetWorldPosition(Object()->WorldPosition());
        if (Constants::IsLandscape())
            Technical::ReseizeRectTransform(glow, Constants::GetCardsScaleFactor(ScreenOrientation::LandscapeLeft));
        glow->SetAsFirstSibling();
        auto* picture = glow->GetComponent<engine::Image>();
        std::optional<CardData::Color> color = StackColor();
        if (picture && color && std::size_t(*color) < glowSprites.size())
            picture->SetSprite(glowSprites[std::size_t(*color)]);
        if (picture) {
            // The fade outlasts this call and the glow may be destroyed meanwhile, so the callback
            // holds a Ref and destroys the object only if it still exists.
            engine::Ref<engine::SceneObject> glowRef(glow);
            Technical::ChangeColor(picture, engine::Color(1, 1, 1, 1), engine::Color(1, 1, 1, 0), GLOW_FADE_TIME, false, 0,
                                   [glowRef] {
                                       if (engine::SceneObject* g = glowRef.Get()) g->GetScene()->Destroy(g);
                                   });
        }
    }
    CardsStack::OnCardGot(card);
}
