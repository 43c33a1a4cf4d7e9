#include "table/Card.h"

#include <algorithm>

#include "engine/Scene.h"
#include "fx/CoroutinesManager.h"
#include "fx/Technical.h"
#include "table/CardsStack.h"
#include "table/Constants.h"
#include "table/FinalStack.h"
#include "table/OpenedStack.h"
#include "fx/MusicManager.h"
#include "table/TableHost.h"


using engine::Vec2;

std::array<engine::Ref<Card>, Card::DECK_SIZE> Card::cards;
engine::Ref<engine::SceneObject> Card::cardsParent;
int Card::finalStackSeriesCounter = 0;
float Card::timerToRefreshFinalStackSeriesCounter = 0;

namespace {

// The side of the waste fan: to the left in left-hand mode.
float FanSide() {
    TableHost* host = TableHost::Current();
    return (host && host->IsLeftHand()) ? -1.f : 1.f;
}

}  // namespace

Card::Card(engine::SceneObject* object) : rectTransform(object), rect(object) {
    cardData.card = engine::Ref<Card>(this);
}

bool Card::IsLastInStack() const {
    return _cardsStack && cardData.idInStack + 1 == int(_cardsStack->cards.size());
}

void Card::SetIsOpened(bool value) {
    if (value != cardData.isOpened) PlayAnimation(FlipAnimation(value));
    cardData.isOpened = value;
}

void Card::SetIsShivering(bool value) {
    _isShivering = value;
    if (_cardsStack) _cardsStack->isShivering = value;
}

void Card::ShowSide(bool opened) {
    if (!image) return;
    if (opened) {
        if (TableHost* host = TableHost::Current()) image->SetSprite(host->CardFace(cardData.idInDeck));
    } else if (TableHost* host = TableHost::Current()) {
        image->SetSprite(host->CardBack());
    }
}

void Card::SetShadowVisible(bool visible) {
    if (shadow) shadow->SetEnabled(visible);
}

void Card::SetCardBase(CardsStack* cardsStackNew) {
    if (auto* final = dynamic_cast<FinalStack*>(cardsStackNew)) final->SetStackSuit(cardData.suit);
    CardsStack* old = _cardsStack;
    if (old) {
        auto it = std::find(old->cards.begin(), old->cards.end(), this);
        if (it != old->cards.end()) old->cards.erase(it);
    }
    _cardsStack = cardsStackNew;
    if (std::find(cardsStackNew->cards.begin(), cardsStackNew->cards.end(), this) == cardsStackNew->cards.end())
        cardsStackNew->cards.push_back(this);
    if (old) old->OnCardLeft(this);
}

void Card::SetPosition(CardsStack* cardsStack, bool isOpened, bool isSmoothMovement) {
    // 1-2. Off the old pile's list, onto the new one.
    if (_cardsStack) {
        auto& list = _cardsStack->cards;
        auto it = std::find(list.begin(), list.end(), this);
        if (it != list.end()) list.erase(it);
    }
    SetCardBase(cardsStack);
    // 3. The new top.
    cardData.idInStack = int(cardsStack->cards.size()) - 1;
    // 4. Turn over if the side changes.
    SetIsOpened(isOpened);
    // 5. The place on the new pile.
    Vec2 pile = cardsStack->Position();
    float s = FanSide();
    float h = Constants::CARDS_STACK_POSITION_DELTA_HORIZONTAL;
    int n = int(cardsStack->cards.size());
    Vec2 target = pile;
    switch (cardsStack->deckType) {
        case CardsStack::Overlay:
            target = pile;
            break;
        case CardsStack::NotOverlay:
            target = cardsStack->GetCardPositionInStack(this);
            break;
        case CardsStack::Stack3: {
            TableHost* host = TableHost::Current();
            if (host && host->IsDrawThree()) {
                // The new top slides to the fan's last step whatever was asked; the callers
                // arrange the fan afterwards.
                PlayAnimation(SmoothMoveRect({pile.x + 2 * h * s, pile.y}, MOVE_TIME));
                return;
            }
            if (n >= 4) {
                for (int i = n - 3; i <= n - 2; ++i) {
                    Card* below = cardsStack->cards[std::size_t(i)];
                    PlayAnimation(below->SmoothMoveRect({pile.x + h * float(i - n + 3) * s, pile.y}, MOVE_TIME));
                }
            }
            target = {pile.x + h * float(std::clamp(n - 1, 0, 2)) * s, pile.y};
            break;
        }
    }
    // 6. At once: no sound, no OnCardGot.
    if (!isSmoothMovement) {
        rect->SetAnchoredPosition(target);
        return;
    }
    // 7-9. Slide, with the move sound or the foundation series.
    PlayAnimation(SmoothMoveRect(target, MOVE_TIME));
    if (dynamic_cast<FinalStack*>(cardsStack))
        PlayFinalStackSeries();
    else
        MusicManager::Play(MusicManager::Sfx::CardMove);
}

void Card::ReturnPosition() {
    if (!_cardsStack) return;
    Vec2 pile = _cardsStack->Position();
    Vec2 target = pile;
    if (_cardsStack->deckType == CardsStack::NotOverlay) {
        target = _cardsStack->GetCardPositionInStack(this);
    } else if (_cardsStack->deckType == CardsStack::Stack3) {
        int n = int(_cardsStack->cards.size());
        target = {pile.x + Constants::CARDS_STACK_POSITION_DELTA_HORIZONTAL * float(std::clamp(n - 1, 0, 2)) * FanSide(),
                  pile.y};
    }
    PlayAnimation(SmoothMoveRect(target, MOVE_TIME));
}

void Card::RefreshPosition() {
    if (_cardsStack) rect->SetAnchoredPosition(_cardsStack->GetCardPositionInStack(this));
}

void Card::FollowLayout() {
    if (!_cardsStack || isDrugging || rect->Parent() != cardsParent.Get()) return;
    if (isMoving)
        PlayAnimation(SmoothMoveRect(_cardsStack->GetCardPositionInStack(this), MOVE_TIME));
    else
        RefreshPosition();
}

// The card's routines run on the routine holder, not on the card, so they outlive a card
// that the clearing of the table destroys under them: each one holds the card weakly and
// ends once it is gone, instead of touching a freed card.

engine::Routine Card::SmoothMoveRect(Vec2 target, float time) {
    engine::Ref<Card> self(this);
    SetShadowVisible(true);
    isMoving = true;
    rect->SetAsLastSibling();
    co_await PlayAndWaitAnimation(Technical::SmoothMoveRect(rect, target, time, 0, nullptr));
    if (!self) co_return;
    isMoving = false;
    CardsStack* pile = _cardsStack;
    if (!pile) co_return;
    pile->OnCardGot(this);
    if (pile->IsTableau()) {
        // The slide carried the cards above this one: give them back to the common parent.
        for (std::size_t i = std::size_t(cardData.idInStack) + 1; i < pile->cards.size(); ++i)
            pile->cards[i]->rect->SetParent(cardsParent.Get(), true);
    }
}

engine::Routine Card::SmoothMoveRectDelta(Vec2 offset, float time) {
    engine::Ref<Card> self(this);
    SetShadowVisible(true);
    isMoving = true;
    rect->SetAsLastSibling();
    co_await PlayAndWaitAnimation(Technical::SmoothMoveRectDelta(rect, offset, time, 0, nullptr));
    if (!self) co_return;
    isMoving = false;
    if (_cardsStack) _cardsStack->OnCardGot(this);
}

engine::Routine Card::FlipAnimation(bool isShouldBeOpened) {
    engine::Ref<Card> self(this);
    TableHost* host = TableHost::Current();
    Vec2 full = host ? host->CardSize() : rect->Size();
    float w = full.x, h = full.y;
    float t = 0;
    while (t <= 1) {
        t += engine::Time::DeltaTime() * 10;
        rect->SetSize({engine::Lerp(w, 0.f, t), h});
        co_await engine::NextFrame{};
        if (!self) co_return;
    }
    ShowSide(isShouldBeOpened);
    t = 0;
    do {
        t += engine::Time::DeltaTime() * 10;
        rect->SetSize({engine::Lerp(0.f, w, t), h});
        co_await engine::NextFrame{};
        if (!self) co_return;
    } while (t <= 1);
}

engine::Routine Card::Shivering() {
    engine::Ref<Card> self(this);
    if (IsShivering() || isMoving) co_return;
    MusicManager::Play(MusicManager::Sfx::NoMove);
    rect->SetAsLastSibling();
    std::vector<Card*> attached;
    if (_cardsStack)
        for (std::size_t i = std::size_t(cardData.idInStack) + 1; i < _cardsStack->cards.size(); ++i)
            attached.push_back(_cardsStack->cards[i]);
    for (Card* c : attached) c->rect->SetParent(rect, true);
    SetIsShivering(true);
    Technical::Console(IsShivering());
    const Vec2 d{15, 0};
    for (Vec2 step : {d, d * -2.f, d}) {
        co_await PlayAndWaitAnimation(SmoothMoveRectDelta(step, SHAKE_TIME));
        if (!self) co_return;
    }
    for (Card* c : attached) c->rect->SetParent(cardsParent.Get(), true);
    SetIsShivering(false);
    Technical::Console(IsShivering());
}

void Card::PlayAnimation(engine::Routine routine) {
    // Nothing already running is stopped: every slide and turn runs to its end, and the
    // slide started last writes last in each step, so it decides where the card ends.
    animationCoroutine = CoroutinesManager::Run(std::move(routine));
}

engine::Routine Card::PlayAndWaitAnimation(engine::Routine routine) {
    // Runs nested, on the same owner as the routine that waits, so it stops with it.
    co_await std::move(routine);
}

void Card::PlayFinalStackSeries() {
    if (TableHost* host = TableHost::Current(); host && host->IsPlaying()) {
        static constexpr MusicManager::Sfx SERIES[] = {
            MusicManager::Sfx::CardSent1, MusicManager::Sfx::CardSent2, MusicManager::Sfx::CardSent3,
            MusicManager::Sfx::CardSent4, MusicManager::Sfx::CardSent5, MusicManager::Sfx::CardSent6};
        MusicManager::Play(SERIES[std::clamp(finalStackSeriesCounter, 0, 5)]);
    }
    ++finalStackSeriesCounter;
    if (CoroutinesManager* holder = CoroutinesManager::Instance()) {
        CoroutinesManager::Stop(holder->timerToRefreshFinalStackSeriesCounter);
        holder->timerToRefreshFinalStackSeriesCounter = CoroutinesManager::Run(TimerToRefreshFinalStackSeriesCounter());
    }
}

engine::Routine Card::TimerToRefreshFinalStackSeriesCounter() {
    timerToRefreshFinalStackSeriesCounter = Constants::TIME_TO_REFRESH_FINAL_STACK_SERIES_COUNTER;
    while (timerToRefreshFinalStackSeriesCounter > 0) {
        timerToRefreshFinalStackSeriesCounter -= engine::Time::DeltaTime();
        engine::Time::WakeWithin(timerToRefreshFinalStackSeriesCounter);
        co_await engine::NextFrame{};
    }
    finalStackSeriesCounter = 0;
}
