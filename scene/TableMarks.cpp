#include "scene/TableMarks.h"

#include "engine/Graphics.h"
#include "scene/SceneKit.h"
#include "scene/TablePictures.h"
#include "table/Card.h"
#include "table/CardsStack.h"
#include "table/TableFocus.h"
#include "ui/Keyboard.h"

using engine::SceneObject;

namespace {

constexpr engine::Color FOCUS{0.55f, 0.9f, 1, 1};  // a cool light: where the keyboard is
constexpr engine::Color HELD{1, 0.8f, 0.25f, 1};   // gold: the card in hand
constexpr engine::Color DROP{0.55f, 1, 0.45f, 1};  // green: it would land here

engine::Image* Ring(SceneObject* parent, const char* name, TablePictures* pictures, engine::Color colour) {
    engine::Image* ring = kit::Image(parent, name, {0, 0}, {100, 100}, pictures->focusRing, colour);
    ring->raycastTarget = false;
    ring->Object()->SetActive(false);
    return ring;
}

// Lights the pile that the card being dragged would land on now; nothing while no card is
// dragged, whatever ended the drag.
class DropLight : public engine::Component {
public:
    engine::Image* ring = nullptr;
    engine::Ref<CardsStack> target;
    void Update() override {
        CardsStack* pile = target.Get();
        bool dragging = false;
        for (auto& card : Card::cards)
            if (card && card->isDrugging) dragging = true;
        if (!dragging || !pile) {
            target.Reset();
            TableFocus::Surround(ring, nullptr, nullptr);
            return;
        }
        TableFocus::Surround(ring, pile->GetLastCard(), pile);
    }
};

}  // namespace

namespace marks {

void Install(SceneObject* table, SceneObject* canvas, TablePictures* pictures) {
    TableFocus* focus = table->AddComponent<TableFocus>();
    focus->focusRing = Ring(table, "FocusRing", pictures, FOCUS);
    focus->heldRing = Ring(table, "HeldRing", pictures, HELD);
    DropLight* light = table->AddComponent<DropLight>();
    light->ring = Ring(table, "DropLight", pictures, DROP);
    engine::Ref<DropLight> lightRef(light);
    Card::onDropTarget = [lightRef](const CardsStack* pile) {
        if (DropLight* l = lightRef.Get()) l->target = engine::Ref<CardsStack>(const_cast<CardsStack*>(pile));
    };
    Keyboard* keyboard = canvas->AddComponent<Keyboard>();
    keyboard->buttons.ring = Ring(canvas, "ButtonFocusRing", pictures, FOCUS);
}

}  // namespace marks
