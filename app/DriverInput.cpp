// The driver's hands: taps, drags, the stock, undo and a second finger, all through the
// same input path as a player's touch (presses and pointer moves at screen points).
#include <algorithm>
#include <cmath>

#include "app/Driver.h"
#include "engine/Draw.h"
#include "engine/Graphics.h"
#include "engine/Scene.h"
#include "flow/Game.h"
#include "table/Card.h"
#include "table/CardNames.h"
#include "table/ClosedStack.h"
#include "table/FinalStack.h"
#include "table/OpenedStack.h"

using engine::Vec2;

namespace {

engine::Canvas& TheCanvas() {
    engine::Canvas* canvas = engine::Canvas::Main();
    if (!canvas) throw DriverError("there is no canvas in the scene");
    return *canvas;
}

Card* FindCard(const std::string& name) {
    if (!CardNames::Parse(name))
        throw DriverError("\"" + name + "\" is not a card (write it like 7H, KS, TC)");
    if (Card* card = CardNames::Find(name)) return card;
    throw DriverError("card " + name + " is not on the table");
}

CardsStack* FindPile(const std::string& name) {
    CardsStack* pile = nullptr;
    if (name.size() == 2 && name[0] == 't' && name[1] >= '0' && name[1] <= '6')
        pile = CardsStack::Instance[std::size_t(name[1] - '0')].Get();
    else if (name.size() == 2 && name[0] == 'f' && name[1] >= '0' && name[1] <= '3')
        pile = FinalStack::Instance[std::size_t(name[1] - '0')].Get();
    else if (name == "waste")
        pile = OpenedStack::Instance.Get();
    else if (name == "stock")
        pile = ClosedStack::Instance.Get();
    else
        throw DriverError("\"" + name + "\" is not a pile (t0..t6, f0..f3, waste, stock)");
    if (!pile) throw DriverError("pile " + name + " is not in the scene");
    return pile;
}

// A screen point where a press lands on the object itself (cards overlap: look for a
// visible part of it, as a finger would).
Vec2 VisiblePoint(const engine::SceneObject* object) {
    engine::Canvas& canvas = TheCanvas();
    engine::WorldRect r = engine::RectOf(*object);
    for (float fy : {0.f, 0.4f, -0.4f, 0.45f, 0.3f, 0.2f, -0.2f})
        for (float fx : {0.f, -0.4f, -0.3f, 0.3f, 0.4f}) {
            Vec2 world{r.center.x + fx * std::abs(r.size.x), r.center.y + fy * std::abs(r.size.y)};
            Vec2 screen = canvas.WorldToScreen(world);
            if (canvas.Raycast(screen) == object) return screen;
        }
    throw DriverError("\"" + object->Name() + "\" is covered: no part of it can be pressed");
}

Vec2 CardPoint(const Card* card) { return VisiblePoint(card->Object()); }

// Where a dragged card should end: on the pile's top card, or on the empty pile.
Vec2 DropPoint(const CardsStack* pile) {
    const Card* top = pile->GetLastCard();
    engine::Vec3 p = top ? top->Object()->WorldPosition() : pile->Object()->WorldPosition();
    return {p.x, p.y};
}

void MoveInSteps(Driver& d, Vec2 from, Vec2 to, int steps) {
    engine::Input& input = d.GetScene().GetInput();
    for (int i = 1; i <= steps; ++i) {
        input.PushMove(from + (to - from) * (float(i) / float(steps)));
        d.Frames(1);
    }
}

// Press, move past the drag threshold, then on to where the card should go, in `steps`
// frames: the card keeps its place under the pointer from the press on.
void DragTo(Driver& d, Card* card, Vec2 targetWorld, bool release, int steps = 8) {
    engine::Canvas& canvas = TheCanvas();
    Vec2 press = CardPoint(card);
    engine::Vec3 at = card->Object()->WorldPosition();
    Vec2 deltaWorld = targetWorld - Vec2{at.x, at.y};
    Vec2 delta{deltaWorld.x * canvas.ScaleFactor(), -deltaWorld.y * canvas.ScaleFactor()};
    float length = delta.Length();
    Vec2 kick = length > 1 ? delta * (45.f / length) : Vec2{45, 0};
    engine::Input& input = d.GetScene().GetInput();
    input.PushMove(press);
    input.PushDown(press);
    d.Frames(1);
    MoveInSteps(d, press, press + kick, 2);
    MoveInSteps(d, press + kick, press + delta, steps);
    if (release) {
        input.PushUp(press + delta);
        d.Frames(1);
    }
}

// More fingers than a hand has on a screen is a typing error.
constexpr int MAX_FINGERS = 10;

void Expect(const Driver::Args& a, std::size_t n, const char* usage) {
    if (a.size() != n) throw DriverError(std::string("usage: ") + usage);
}

}  // namespace

void RegisterInputCommands(Driver& driver) {
    driver.Register("tap", "tap CARD", [](Driver& d, const Driver::Args& a) {
        Expect(a, 1, "tap CARD");
        d.PressAt(CardPoint(FindCard(a[0])));
    });
    // SECONDS slows the carry down to a hand's pace (for films); by default it takes 8 frames.
    driver.Register("drag", "drag CARD PILE [SECONDS]", [](Driver& d, const Driver::Args& a) {
        if (a.size() != 2 && a.size() != 3) throw DriverError("usage: drag CARD PILE [SECONDS]");
        int steps = 8;
        if (a.size() == 3) {
            const float seconds = ParseFloat(a[2], "SECONDS", 0, 10);
            if (seconds <= 0 || seconds > 10) throw DriverError("SECONDS must be above 0 and at most 10");
            steps = std::max(1, int(std::lround(seconds / Driver::FRAME_TIME)));
        }
        Card* card = FindCard(a[0]);
        DragTo(d, card, DropPoint(FindPile(a[1])), true, steps);
    });
    driver.Register("stock", "stock", [](Driver& d, const Driver::Args& a) {
        Expect(a, 0, "stock");
        ClosedStack* stock = ClosedStack::Instance.Get();
        if (!stock) throw DriverError("there is no stock in the scene");
        if (Card* top = stock->GetLastCard())
            d.PressAt(CardPoint(top));
        else
            d.PressAt(VisiblePoint(stock->Object()));
    });
    driver.Register("undo", "undo", [](Driver& d, const Driver::Args& a) {
        Expect(a, 0, "undo");
        d.Execute("press UndoButton");
    });
    // Lower-level hands for what a tap or a drag cannot say: hold a card, move it over a
    // pile, put a second finger down, let go.
    driver.Register("hold", "hold CARD PILE", [](Driver& d, const Driver::Args& a) {
        Expect(a, 2, "hold CARD PILE");
        DragTo(d, FindCard(a[0]), DropPoint(FindPile(a[1])), false);
    });
    driver.Register("fingers", "fingers N", [](Driver& d, const Driver::Args& a) {
        Expect(a, 1, "fingers N");
        d.GetScene().GetInput().PushTouchCount(ParseInt(a[0], "N", 0, MAX_FINGERS));
        d.Frames(1);
    });
    driver.Register("release", "release", [](Driver& d, const Driver::Args& a) {
        Expect(a, 0, "release");
        engine::Input& input = d.GetScene().GetInput();
        input.PushTouchCount(0);
        input.PushUp(input.PointerPosition());
        d.Frames(2);
    });
}
