#include "engine/Scene.h"
#include "table/Card.h"

void Card::SetCardsBack() {
    for (engine::Ref<Card>& ref : cards) {
        Card* card = ref.Get();
        // A card in the middle of turning takes its picture when the turn reaches its middle.
        if (card && !card->cardData.isOpened) card->ShowSide(false);
    }
    if (engine::Scene* scene = engine::Scene::Current()) scene->MarkDirty();
}
