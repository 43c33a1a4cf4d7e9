/*
 * Moves a focus over the piles by direction and lets the focused card be picked up and put down
 * without a pointer. The state is a pile, an index into its cards and possibly a held card; cards
 * move between calls, so Move, Activate and Update run Normalize before using it. While the focus
 * is hidden, the first Move or Activate only shows it. Activate taps the stock, picks a card up or
 * puts the held one down through Card's own press and drop methods, and Update places the rings to
 * match.
 */
#include "table/TableFocus.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/Draw.h"
#include "engine/Log.h"
#include "table/Card.h"
#include "table/CardsStack.h"
#include "table/ClosedStack.h"
#include "table/FinalStack.h"
#include "table/OpenedStack.h"
#include "table/TableHost.h"

using engine::Vec2;

namespace {

engine::Ref<TableFocus> g_instance;

std::vector<CardsStack*> AllPiles() {
    std::vector<CardsStack*> piles;
    if (ClosedStack::Instance) piles.push_back(ClosedStack::Instance.Get());
    if (OpenedStack::Instance) piles.push_back(OpenedStack::Instance.Get());
    for (auto& f : FinalStack::Instance)
        if (f) piles.push_back(f.Get());
    for (auto& t : CardsStack::Instance)
        if (t) piles.push_back(t.Get());
    return piles;
}

Vec2 Where(const CardsStack* pile) {
    engine::Vec3 p = pile->Object()->WorldPosition();
    return {p.x, p.y};
}

bool TakesKeys() {
    TableHost* host = TableHost::Current();
    return host && host->TakesPresses();
}

// The lowest face-up card of a column, or the top card of any other pile.
int FirstFocusable(const CardsStack* pile) {
    if (pile->cards.empty()) return -1;
    if (!pile->IsTableau()) return int(pile->cards.size()) - 1;
    for (std::size_t i = 0; i < pile->cards.size(); ++i)
        if (pile->cards[i]->IsOpened()) return int(i);
    // A column without a face-up card falls back to its top card.
    return int(pile->cards.size()) - 1;
}

}  // namespace

TableFocus* TableFocus::Instance() { return g_instance.Get(); }

void TableFocus::Awake() { g_instance = engine::Ref<TableFocus>(this); }

void TableFocus::OnDestroy() {
    // A newer instance may have taken the place already, and its registration must survive.
    if (g_instance.Get() == this) g_instance.Reset();
}

CardsStack* TableFocus::FocusedPile() const { return pile_.Get(); }

Card* TableFocus::FocusedCard() const {
    CardsStack* pile = pile_.Get();
    if (!pile || pile->cards.empty()) return nullptr;
    if (index_ < 0 || index_ >= int(pile->cards.size())) return pile->cards.back();
    return pile->cards[std::size_t(index_)];
}

Card* TableFocus::Held() const { return held_.Get(); }

void TableFocus::Normalize() {
    // With no pile chosen yet, or the chosen one gone, the focus starts at the stock.
    if (!pile_) {
        pile_ = engine::Ref<CardsStack>(ClosedStack::Instance.Get());
        index_ = -1;
    }
    CardsStack* pile = pile_.Get();
    if (!pile) return;
    const int last = int(pile->cards.size()) - 1;
    // With two closed cards under three open ones, indices 2 to 4 stand and any other becomes 4.
    // On an empty pile both bounds are -1, and so is the result.
    if (index_ > last || index_ < FirstFocusable(pile)) index_ = last;
    // A card in hand that has gone elsewhere (an undo, a new game) is no longer held.
    if (Card* held = held_.Get(); held && (!held->IsOpened() || held->isMoving || !held->cardsStack()))
        Release();
}

CardsStack* TableFocus::Neighbour(Direction direction) const {
    const CardsStack* from = pile_.Get();
    if (!from) return nullptr;
    Vec2 d{direction == Direction::Right  ? 1.f
           : direction == Direction::Left ? -1.f
                                          : 0.f,
           direction == Direction::Up     ? 1.f
           : direction == Direction::Down ? -1.f
                                          : 0.f};
    Vec2 at = Where(from);
    CardsStack* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (CardsStack* pile : AllPiles()) {
        if (pile == from) continue;
        Vec2 delta = Where(pile) - at;
        // The dot product with the unit direction gives the distance ahead; the cross product
        // gives the distance to the side.
        float along = delta.x * d.x + delta.y * d.y;
        float across = std::abs(delta.x * d.y - delta.y * d.x);
        // Piles behind, level with or less than one unit ahead of the current one are passed over.
        if (along < 1) continue;
        // The nearest pile in that direction, keeping to the same row or column.
        float score = along + 3 * across;
        // A pile 300 ahead in the same row scores 300 and beats one 100 ahead and 80 aside, which
        // scores 100 + 240 = 340. On a tie the pile listed earlier in AllPiles wins.
        if (score < bestScore) bestScore = score, best = pile;
    }
    return best;
}

void TableFocus::Move(Direction direction) {
    Normalize();
    if (!shown_) {
        shown_ = true;
        return;
    }
    CardsStack* pile = pile_.Get();
    if (!pile) return;
    // Within a column, up and down go over its face-up cards first.
    if (pile->IsTableau() && !pile->cards.empty() &&
        (direction == Direction::Up || direction == Direction::Down)) {
        int index = index_ < 0 ? int(pile->cards.size()) - 1 : index_;
        int next = index + (direction == Direction::Down ? 1 : -1);
        // A step past either end of the focusable cards falls through to the neighbouring pile.
        if (next >= FirstFocusable(pile) && next < int(pile->cards.size())) {
            index_ = next;
            return;
        }
    }
    if (CardsStack* next = Neighbour(direction)) {
        pile_ = engine::Ref<CardsStack>(next);
        // The focus lands on the top card, or at -1 on an empty pile.
        index_ = int(next->cards.size()) - 1;
    }
}

void TableFocus::Activate() {
    Normalize();
    if (!shown_) {
        shown_ = true;
        return;
    }
    CardsStack* pile = pile_.Get();
    if (!pile || !TakesKeys()) return;
    Card* focused = FocusedCard();
    if (Card* held = held_.Get()) {
        // The hold ends before the tap or drop, which may change the piles; the local pointer
        // still names the card.
        Release();
        if (focused == held) {
            // Picked up and put down on the same card: a tap.
            held->PointerDown();
            held->PointerUp();
        } else if (pile != held->cardsStack()) {
            // Choosing a different card of the held card's own pile only lets go of it.
            held->DropOn(pile);
        }
        return;
    }
    if (pile == ClosedStack::Instance.Get()) {
        TapStock();
        return;
    }
    if (!focused || !focused->IsOpened() || focused->isMoving || pile->isShivering) return;
    if (pile == OpenedStack::Instance.Get() && !focused->IsLastInStack()) return;
    held_ = engine::Ref<Card>(focused);
    if (TableHost* host = TableHost::Current()) host->CardPressed(focused);
}

void TableFocus::TapStock() {
    ClosedStack* stock = ClosedStack::Instance.Get();
    if (!stock) return;
    if (Card* top = stock->GetLastCard()) {
        top->PointerDown();
        top->PointerUp();
    } else {
        stock->Clicked();
    }
}

void TableFocus::Release() {
    Card* held = held_.Get();
    // Emptied before the host is told, so a nested Release finds nothing to release again.
    held_.Reset();
    if (held)
        if (TableHost* host = TableHost::Current()) host->CardReleased(held);
}

void TableFocus::Hide() {
    Release();
    shown_ = false;
    // Update returns at once while the focus is hidden, so the rings have to be switched off here.
    if (focusRing) focusRing->Object()->SetActive(false);
    if (heldRing) heldRing->Object()->SetActive(false);
}

// A ring around a card and the cards above it on its pile (or around an empty pile).
void TableFocus::Surround(engine::Image* ring, const Card* from, const CardsStack* pile) {
    if (!ring) return;
    engine::SceneObject* o = ring->Object();
    if (!pile) {
        o->SetActive(false);
        return;
    }
    engine::WorldRect r = engine::RectOf(from ? *from->Object() : *pile->Object());
    float left = r.center.x - std::abs(r.size.x) / 2, right = r.center.x + std::abs(r.size.x) / 2;
    float top = r.center.y + std::abs(r.size.y) / 2, bottom = r.center.y - std::abs(r.size.y) / 2;
    // Only the bottom edge can move, since column cards step downwards: with cards 194 high and
    // steps of 50, two cards above this one make the box 294 high.
    if (from && pile->IsTableau())
        for (std::size_t i = std::size_t(from->cardData.idInStack) + 1; i < pile->cards.size(); ++i) {
            engine::WorldRect above = engine::RectOf(*pile->cards[i]->Object());
            bottom = std::min(bottom, above.center.y - std::abs(above.size.y) / 2);
        }
    // The box is measured in world units but sized in the parent's, hence the division: 276 wide
    // under a scale of 2 becomes 138, plus the margin on both sides.
    Vec2 scale = o->Parent() ? o->Parent()->WorldScale() : Vec2{1, 1};
    o->SetActive(true);
    o->SetWorldPosition({(left + right) / 2, (top + bottom) / 2, o->WorldPosition().z});
    o->SetSize({(right - left) / scale.x + 2 * RING_MARGIN, (top - bottom) / scale.y + 2 * RING_MARGIN});
    o->SetAsLastSibling();
}

void TableFocus::Update() {
    if (!shown_) return;
    Normalize();
    Card* held = held_.Get();
    // A null pile hides the ring, which covers the case of no card in hand.
    Surround(heldRing, held, held ? held->cardsStack() : nullptr);
    // The focus on the card in hand is shown by the held ring alone.
    CardsStack* pile = pile_.Get();
    Card* focused = FocusedCard();
    if (held && focused == held)
        Surround(focusRing, nullptr, nullptr);
    else
        Surround(focusRing, focused, pile);
}
