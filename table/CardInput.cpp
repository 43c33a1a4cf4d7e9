// A press on a card becomes a tap or a drag: the tap sends the card to the first pile that
// takes it, the drag drops it on the nearest pile it overlaps.
#include <limits>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "flow/Game.h"
#include "flow/GameLogic.h"
#include "table/Card.h"
#include "table/CardsStack.h"
#include "table/ClosedStack.h"
#include "table/Constants.h"
#include "table/FinalStack.h"
#include "table/OpenedStack.h"
#include "table/Step.h"
#include "ui/UI.h"

using engine::Log;
using engine::Vec2;

namespace {

Vec2 Pointer() { return engine::Scene::Current()->GetInput().PointerPosition(); }

bool IsWaste(const CardsStack* pile) { return pile && pile == OpenedStack::Instance.Get(); }
bool IsStock(const CardsStack* pile) { return pile && pile == ClosedStack::Instance.Get(); }
bool IsFoundation(const CardsStack* pile) { return dynamic_cast<const FinalStack*>(pile) != nullptr; }

void DestroyHintShadow() {
    if (engine::SceneObject* shadow = Game::hintShadow.Get()) shadow->GetScene()->Destroy(shadow);
}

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
    Game* game = Game::Instance();
    if (!game || isPointerDown || Game::state == Game::State::Win) return;
    CardsStack* pile = cardsStack();
    if (IsWaste(pile)) pile->isShivering = false;
    if ((pile && pile->isShivering) || game->isAutoFinishAnimation || game->spawning) return;
    if (!IsOpened() && !IsStock(pile)) return;
    if (isMoving || UI::AutoPopUpState() != UI::PositionState::Start) return;

    isPointerDown = true;
    if (Game::state == Game::State::Start) Game::state = Game::State::Game;
    DestroyHintShadow();
    game->StopHintTimer();
    game->currentCard = engine::Ref<Card>(this);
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
}

engine::Routine Card::CardDragging(Card* card) {
    Vec2 before = Pointer();
    for (;;) {
        co_await engine::NextFrame{};
        Vec2 now = Pointer();
        card->rect->SetAnchoredPosition(card->rect->AnchoredPosition() + ScreenDeltaToTable(now - before));
        before = now;
    }
}

void Card::PointerUp() {
    CardsStack* pile = cardsStack();
    if (!isPointerDown || (pile && pile->isShivering)) return;
    isPointerDown = false;
    Game* game = Game::Instance();
    if (game) {
        game->currentCard.Reset();
        game->StartHintTimer();
    }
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

void Card::EndDrag() {
    Log::Info("End Drag");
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

    bool moved = false;
    if (candidates.empty()) {
        Log::Info("back");
    } else {
        Log::Info("Colliiiided");
        StopAllRoutines();
        engine::Vec3 here = rect->WorldPosition();
        CardsStack* target = nullptr;
        float best = std::numeric_limits<float>::infinity();
        for (CardsStack* candidate : candidates) {
            float distance = engine::Vec3::Distance(candidate->Object()->WorldPosition(), here);
            if (distance < best) best = distance, target = candidate;
        }
        bool legal = GameLogic::IsCorrectStep(this, target) && (!IsFoundation(target) || IsLastInStack());
        if (!legal) {
            Log::Info("Wrong Step");
        } else {
            Log::Info("Correct Step");
            Card* opened = FaceDownBelow(this);
            if (opened) {
                Log::Info("New card has been opened");
                opened->SetIsOpened(true);
            }
            std::vector<Card*> group{this};
            if (start && start->IsTableau())
                for (Card* above : CardsAbove(this)) group.push_back(above);
            for (Card* c : group) {
                c->rect->SetParent(cardsParent.Get(), true);
                c->SetPosition(target, true, true);
            }
            Step::AddStep(this, start, target, true, opened);
            AlignWaste();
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

void Card::CardClicked() {
    Log::Info("CardClicked");
    DestroyHintShadow();
    CardsStack* start = cardsStack();
    if (!start) return;

    if (IsFoundation(start)) {
        for (auto& ref : CardsStack::Instance) {
            CardsStack* column = ref.Get();
            if (column && GameLogic::IsCorrectStep(this, column)) {
                rect->SetParent(cardsParent.Get(), true);
                SetPosition(column, true, true);
                Step::AddStep(this, start, column, true, nullptr);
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
            if (!foundation || !GameLogic::IsCorrectStep(this, foundation)) continue;
            Card* opened = nullptr;
            if (start->IsTableau() && (opened = FaceDownBelow(this))) {
                Log::Info("New card has been opened");
                opened->SetIsOpened(true);
            }
            // From the waste the fan is aligned with the card still on it, so the cards
            // left behind keep their steps.
            if (IsWaste(start)) AlignWaste();
            SetPosition(foundation, true, true);
            Step::AddStep(this, start, foundation, true, opened);
            return;
        }
    }
    for (auto& ref : CardsStack::Instance) {
        CardsStack* column = ref.Get();
        if (!column || !GameLogic::IsCorrectStep(this, column)) continue;
        std::vector<Card*> group{this};
        Card* opened = nullptr;
        if (start->IsTableau()) {
            for (Card* above : CardsAbove(this)) {
                above->rect->SetParent(rect, true);
                group.push_back(above);
            }
            if ((opened = FaceDownBelow(this))) {
                Log::Info(std::string("New card has been opened ") + CardData::NumberName(opened->cardData.number));
                opened->SetIsOpened(true);
            }
        }
        for (Card* c : group) {
            c->rect->SetParent(cardsParent.Get(), true);
            c->SetPosition(column, true, true);
        }
        Step::AddStep(this, start, column, true, opened);
        AlignWaste();
        return;
    }
    PlayAnimation(Shivering());
}
