#include "ui/Keyboard.h"

#include "engine/Draw.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "table/Card.h"
#include "table/ClosedStack.h"
#include "table/TableFocus.h"
#include "ui/UI.h"

using engine::Key;

namespace {

// Presses the button as a player would, when a player could: nothing covers it.
bool Press(const char* name) {
    engine::Button* b = ButtonFocus::ReachableNamed(name);
    if (b) b->Click();
    return b != nullptr;
}

bool IsArrow(Key k) { return k == Key::Left || k == Key::Right || k == Key::Up || k == Key::Down; }

TableFocus::Direction TableDirection(Key k) {
    switch (k) {
        case Key::Left:
            return TableFocus::Direction::Left;
        case Key::Right:
            return TableFocus::Direction::Right;
        case Key::Up:
            return TableFocus::Direction::Up;
        default:
            return TableFocus::Direction::Down;
    }
}

ButtonFocus::Direction ButtonDirection(Key k) { return ButtonFocus::Direction(int(TableDirection(k))); }

}  // namespace

bool Keyboard::TableInFront() {
    if (UI::menuCurrent != UI::Menu::Game) return false;
    ClosedStack* stock = ClosedStack::Instance.Get();
    engine::Canvas* canvas = engine::Canvas::Main();
    if (!stock || !canvas) return false;
    // A press on the stock's place would reach the table, not a pop-up, the splash or a panel.
    engine::SceneObject* hit =
        canvas->Raycast(canvas->WorldToScreen(engine::RectOf(*stock->Object()).center));
    return hit && (hit == stock->Object() || hit->GetComponent<Card>());
}

void Keyboard::Update() {
    engine::Input& input = GetScene()->GetInput();
    TableFocus* table = TableFocus::Instance();
    const bool pointerDown = input.PointerDown();
    if (pointerDown && !pointerWasDown_) {
        buttons.Hide();
        if (table) table->Hide();
    }
    pointerWasDown_ = pointerDown;
    // Whether the table is in front costs a walk of the whole tree: asked only when a key
    // came or the table's focus is shown, not on every idle frame.
    const bool focusShown = table && table->Shown();
    if (focusShown || !input.KeysPressed().empty()) {
        const bool front = TableInFront();
        if (!front && focusShown) table->Hide();
        for (const engine::KeyPress& key : input.KeysPressed()) Handle(key, front);
    }
    buttons.Update();
}

void Keyboard::Handle(const engine::KeyPress& key, bool front) {
    TableFocus* table = TableFocus::Instance();
    const bool once = !key.repeat;  // held keys repeat only the moves of the focus
    if (once && ((key.ctrl && key.key == Key::Z) || key.key == Key::Backspace)) {
        Press("UndoButton");
    } else if (once && ((key.ctrl && key.key == Key::N) || key.key == Key::F2)) {
        Press("NewGameButton");
    } else if (once && key.key == Key::H && !key.ctrl) {
        Press("HintButton");
    } else if (once && key.key == Key::A && !key.ctrl) {
        Press("AutoFinishButton");
    } else if (once && key.key == Key::F1) {
        // The menu's help, whether the menu is open or the table is in front.
        if (front || UI::menuCurrent != UI::Menu::Game) UI::ShowMenu(UI::Menu::Info);
    } else if (key.key == Key::Tab) {
        if (table) table->Hide();
        buttons.Next(key.shift);
    } else if (IsArrow(key.key)) {
        if (front && table && !buttons.Shown()) {
            table->Move(TableDirection(key.key));
        } else {
            buttons.Move(ButtonDirection(key.key));
        }
    } else if (once && (key.key == Key::Enter || key.key == Key::Space)) {
        if (buttons.Shown()) {
            buttons.Press();
        } else if (front && table && key.key == Key::Enter) {
            table->Activate();
        } else if (front && table && table->Shown() && (table->FocusedCard() || table->Held())) {
            table->Activate();  // Space on a card is Enter
        } else if (front && key.key == Key::Space) {
            TableFocus::TapStock();
        }
    }
}
