#include "table/FinalStack.h"

#include "engine/Scene.h"
#include "flow/Game.h"
#include "fx/Technical.h"
#include "table/Card.h"
#include "table/Constants.h"
#include "fx/Prefabs.h"
#include "ui/Settings.h"
#include "ui/UI.h"


std::array<engine::Ref<FinalStack>, 4> FinalStack::Instance;

void FinalStack::Register() {
    deckType = Overlay;
    if (id >= 0 && id < int(Instance.size())) Instance[std::size_t(id)] = engine::Ref<FinalStack>(this);
}

void FinalStack::SetStackSuit(std::optional<CardData::Suit> suit) {
    _stackSuit = suit;
    UI* ui = UI::Instance();
    if (suit && particleSystem && ui && std::size_t(*suit) < ui->suitMaterials.size())
        particleSystem->SetColor(ui->suitMaterials[std::size_t(*suit)]);
}

std::optional<CardData::Color> FinalStack::StackColor() const {
    if (!_stackSuit) return std::nullopt;
    return CardData::ColorOf(*_stackSuit);
}

void FinalStack::PlayBurst() {
    if (particleSystem) particleSystem->Play();
}

engine::Vec2 FinalStack::GetCardPositionAtIndex(int) const { return Position(); }

void FinalStack::OnCardGot(Card* card) {
    PlayBurst();
    Prefabs* prefabs = Prefabs::Instance();
    if (prefabs && prefabs->hintShadowPrefab && Card::cardsParent) {
        engine::SceneObject* glow = prefabs->hintShadowPrefab(Card::cardsParent.Get());
        if (glow->ChildCount() > 0) glow->Child(0)->SetActive(false);
        glow->SetWorldPosition(Object()->WorldPosition());
        if (Settings::CurrentOrientation() == ScreenOrientation::LandscapeLeft)
            Technical::ReseizeRectTransform(glow, Constants::GetCardsScaleFactor(ScreenOrientation::LandscapeLeft));
        glow->SetAsFirstSibling();
        auto* picture = glow->GetComponent<engine::Image>();
        UI* ui = UI::Instance();
        std::optional<CardData::Color> color = StackColor();
        if (picture && ui && color && std::size_t(*color) < ui->shadowsColored.size())
            picture->SetSprite(ui->shadowsColored[std::size_t(*color)]);
        if (picture) {
            engine::Ref<engine::SceneObject> glowRef(glow);
            Technical::ChangeColor(picture, engine::Color(1, 1, 1, 1), engine::Color(1, 1, 1, 0), GLOW_FADE_TIME, false, 0,
                                   [glowRef] {
                                       if (engine::SceneObject* g = glowRef.Get()) g->GetScene()->Destroy(g);
                                   });
        }
    }
    CardsStack::OnCardGot(card);
}
