// A press on a card becomes a tap or a drag: the tap sends the card to the first pile that
// takes it, the drag drops it on the nearest pile it overlaps.
#include <limits>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "table/Card.h"
#include "table/CardsStack.h"
#include "table/ClosedStack.h"
#include "table/Constants.h"
#include "table/FinalStack.h"
#include "table/OpenedStack.h"
#include "table/Step.h"
#include "table/TableHost.h"
#include "table/TableRules.h"

using engine::Log;
using engine::Vec2;

namespace {

Vec2 Pointer() { return engine::Scene::Current()->GetInput().PointerPosition(); }

bool IsWaste(const CardsStack* pile) { return pile && pile == OpenedStack::Instance.Get(); }
bool IsStock(const CardsStack* pile) { return pile && pile == ClosedStack::Instance.Get(); }
bool IsFoundation(const CardsStack* pile) { return dynamic_cast<const FinalStack*>(pile) != nullptr; }

void DismissHint() {
    if (TableHost* host = TableHost::Current()) host->DismissHint();
}

bool IsCorrectStep(const Card* card, const CardsStack* target) { return TableRules::IsCorrectStep(card, target); }

// The cards lying above the card on its pile, bottom to top.
std::vector<Card*> CardsAbove(const Card* card) {
    std::vector<Card*> above;
    if (CardsStack* pile = card->cardsStack())
        for (std::size_t i = std::size_t(card->cardData.idInStack) + 1; i < pile->cards.size(); ++i)
            above.push_back(pile->cards[i]);
    return above;
}

// The face-down card just below the card in its pile, if there is one.
Card* FaceDownBelow(const Card* card) {
    CardsStack* pile = card->cardsStack();
    int below = card->cardData.idInStack - 1;
    if (!pile || below < 0 || below >= int(pile->cards.size())) return nullptr;
    Card* c = pile->cards[std::size_t(below)];
    return c->IsOpened() ? nullptr : c;
}

void AlignWaste() {
    if (OpenedStack* waste = OpenedStack::Instance.Get()) waste->AlignCards();
}

// Screen pixels grow downwards; table units grow upwards.
Vec2 ScreenDeltaToTable(Vec2 delta) {
    float factor = Constants::SCREEN_SCALE_FACTOR > 0 ? Constants::SCREEN_SCALE_FACTOR : 1.f;
    return {delta.x / factor, -delta.y / factor};
}

}  // namespace

void Card::PointerDown() {
    TableHost* host = TableHost::Current();
    if (!host || isPointerDown || !host->TakesPresses()) return;
    CardsStack* pile = cardsStack();
    if (IsWaste(pile)) pile->isShivering = false;
    if (pile && pile->isShivering) return;
    if (!IsOpened() && !IsStock(pile)) return;
    if (isMoving) return;

    isPointerDown = true;
    host->CardPressed(this);
    clickedPosition = Pointer();
    bool draggable = !IsStock(pile) && !(IsWaste(pile) && !IsLastInStack());
    if (draggable) StartRoutine(CheckingToStartDrag());
}

engine::Routine Card::CheckingToStartDrag() {
    for (;;) {
        if (!isPointerDown) co_return;
        if (Vec2::Distance(Pointer(), clickedPosition) > DRAG_THRESHOLD) {
            StartDrag();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void Card::StartDrag() {
    Log::Info("Start Drag");
    CardsStack* pile = cardsStack();
    if (pile && pile->isShivering) return;
    isDrugging = true;
    SetShadowVisible(true);
    StartRoutine(CardDragging(this));
    rect->SetAsLastSibling();
    if (pile && pile->IsTableau())
        for (Card* above : CardsAbove(this)) above->rect->SetParent(rect, true);
    // The finger has already gone past the threshold: the card catches up with it at once
    // (the cards on it with it), so that it lies under the finger where it was pressed and
    // is dropped where the player aims, not one threshold behind.
    rect->SetAnchoredPosition(rect->AnchoredPosition() + ScreenDeltaToTable(Pointer() - clickedPosition));
}

engine::Routine Card::CardDragging(Card* card) {
    Vec2 before = Pointer();
    const CardsStack* shown = nullptr;
    for (;;) {
        co_await engine::NextFrame{};
        Vec2 now = Pointer();
        card->rect->SetAnchoredPosition(card->rect->AnchoredPosition() + ScreenDeltaToTable(now - before));
        before = now;
        // The pile the card would land on if let go now, by the rule of the drop; none where
        // it would slide back.
        CardsStack* target = card->DropTarget();
        const CardsStack* lit = card->CanDropOn(target) ? target : nullptr;
        if (lit != shown && onDropTarget) onDropTarget(lit);
        shown = lit;
    }
}

void Card::PointerUp() {
    CardsStack* pile = cardsStack();
    if (!isPointerDown || (pile && pile->isShivering)) return;
    isPointerDown = false;
    if (TableHost* host = TableHost::Current()) host->CardReleased(this);
    if (isDrugging)
        EndDrag();
    else
        CardClicked();
}

bool Card::CheckMagnetCard(const engine::SceneObject* other) const {
    // Boxes from the local position up and to the right by the rectangle's own size.
    Vec2 a = rect->AnchoredPosition(), as = rect->Size();
    Vec2 b = other->AnchoredPosition(), bs = other->Size();
    return b.x + bs.x > a.x && b.x < a.x + as.x && b.y + bs.y > a.y && b.y < a.y + as.y;
}

bool Card::CheckMagnetCard(const Card* card) const { return CheckMagnetCard(card->rect); }

bool Card::CheckMagnetCard(const CardsStack* cardBase) const { return CheckMagnetCard(cardBase->Rect); }

CardsStack* Card::DropTarget() const {
    CardsStack* start = cardsStack();
    std::vector<CardsStack*> candidates;
    for (auto& ref : CardsStack::Instance) {
        CardsStack* column = ref.Get();
        if (!column) continue;
        if (Card* top = column->GetLastCard()) {
            if (CheckMagnetCard(top) && column != start && top != this) candidates.push_back(column);
        } else if (CheckMagnetCard(column)) {
            candidates.push_back(column);
            break;  // the first empty column ends the scan of the columns
        }
    }
    for (auto& ref : FinalStack::Instance) {
        FinalStack* foundation = ref.Get();
        if (!foundation) continue;
        if (Card* top = foundation->GetLastCard()) {
            if (CheckMagnetCard(top) && top != this) candidates.push_back(foundation);
        } else if (CheckMagnetCard(foundation)) {
            candidates.push_back(foundation);
        }
    }
    engine::Vec3 here = rect->WorldPosition();
    CardsStack* target = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (CardsStack* candidate : candidates) {
        float distance = engine::Vec3::Distance(candidate->Object()->WorldPosition(), here);
        if (distance < best) best = distance, target = candidate;
    }
    return target;
}

bool Card::CanDropOn(const CardsStack* target) const {
    return target && target != cardsStack() && IsCorrectStep(this, target) &&
           (!IsFoundation(target) || IsLastInStack());
}

void Card::EndDrag() {
    Log::Info("End Drag");
    if (onDropTarget) onDropTarget(nullptr);
    CardsStack* target = DropTarget();
    bool moved = false;
    if (!target) {
        Log::Info("back");
    } else {
        Log::Info("Colliiiided");
        StopAllRoutines();
        if (!CanDropOn(target)) {
            Log::Info("Wrong Step");
        } else {
            Log::Info("Correct Step");
            MoveToPile(target, OpenedCardLog::Plain, WasteAlignment::AfterMove);
            isDrugging = false;
            moved = true;
        }
    }
    if (!moved) {
        StopAllRoutines();
        ReturnPosition();
        isDrugging = false;
    }
}

bool Card::DropOn(CardsStack* target) {
    DismissHint();
    if (!CanDropOn(target)) {
        PlayAnimation(Shivering());
        return false;
    }
    MoveToPile(target, OpenedCardLog::Plain, WasteAlignment::AfterMove);
    return true;
}

void Card::MoveToPile(CardsStack* target, OpenedCardLog openedLog, WasteAlignment alignment) {
    CardsStack* start = cardsStack();
    // 1. The face-down card that the move uncovers turns face up.
    Card* opened = FaceDownBelow(this);
    if (opened) {
        if (openedLog == OpenedCardLog::WithRank)
            Log::Info(std::string("New card has been opened ") + CardData::NumberName(opened->cardData.number));
        else
            Log::Info("New card has been opened");
        opened->SetIsOpened(true);
    }
    // 2. A card going home from the waste leaves the fan as it was aligned with the card
    // still on it, so the cards left behind keep their steps.
    if (alignment == WasteAlignment::BeforeMove && IsWaste(start)) AlignWaste();
    // 3. The card, then the cards above it on a column, bottom to top, back to the common
    // parent and onto the target.
    std::vector<Card*> group{this};
    if (start && start->IsTableau())
        for (Card* above : CardsAbove(this)) group.push_back(above);
    for (Card* c : group) {
        c->rect->SetParent(cardsParent.Get(), true);
        c->SetPosition(target, true, true);
    }
    // 4. The move is recorded, and the waste fanned out afresh without the card.
    Step::AddStep(this, start, target, true, opened);
    if (alignment == WasteAlignment::AfterMove) AlignWaste();
}

void Card::CardClicked() {
    Log::Info("CardClicked");
    DismissHint();
    CardsStack* start = cardsStack();
    if (!start) return;

    if (IsFoundation(start)) {
        for (auto& ref : CardsStack::Instance) {
            CardsStack* column = ref.Get();
            if (column && IsCorrectStep(this, column)) {
                MoveToPile(column, OpenedCardLog::Plain, WasteAlignment::None);
                return;
            }
        }
        PlayAnimation(Shivering());
        return;
    }
    if (IsStock(start)) {
        DrawFromStock();
        return;
    }
    if (IsWaste(start) && !IsLastInStack()) {
        if (Card* top = start->GetLastCard()) top->CardClicked();
        return;
    }

    Log::Info("OpenedStack or CardsStack clicked");
    if (IsLastInStack()) {
        for (auto& ref : FinalStack::Instance) {
            FinalStack* foundation = ref.Get();
            if (!foundation || !IsCorrectStep(this, foundation)) continue;
            MoveToPile(foundation, OpenedCardLog::Plain, WasteAlignment::BeforeMove);
            return;
        }
    }
    for (auto& ref : CardsStack::Instance) {
        CardsStack* column = ref.Get();
        if (!column || !IsCorrectStep(this, column)) continue;
        MoveToPile(column, OpenedCardLog::WithRank, WasteAlignment::AfterMove);
        return;
    }
    PlayAnimation(Shivering());
}
