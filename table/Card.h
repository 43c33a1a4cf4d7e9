// One card on the table: its identity, its picture and shadow, the pile that holds it, and
// the routines that place, slide, turn and shake it. Every change of a card's pile goes
// through SetPosition.
#pragma once

#include <array>
#include <functional>

#include "engine/Graphics.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "table/CardData.h"

class CardsStack;

class Card : public engine::Component {
public:
    static constexpr int DECK_SIZE = 52;
    static std::array<engine::Ref<Card>, DECK_SIZE> cards;
    static engine::Ref<engine::SceneObject> cardsParent;
    static int finalStackSeriesCounter;
    static float timerToRefreshFinalStackSeriesCounter;

    CardData cardData;
    engine::SceneObject* rectTransform = nullptr;
    engine::SceneObject* rect = nullptr;
    engine::RoutineHandle animationCoroutine;
    engine::Image* shadow = nullptr;
    engine::Vec2 clickedPosition{};
    engine::Image* image = nullptr;
    bool isDrugging = false;
    bool isMoving = false;
    bool isPointerDown = false;

    // The card knows its object from the start: a card made while its table is hidden (a
    // panel over it) does not wake until the table shows, and is dealt and placed before.
    explicit Card(engine::SceneObject* object);

    // Properties.
    CardsStack* cardsStack() const { return _cardsStack; }
    bool IsLastInStack() const;
    CardData::Color color() const { return CardData::ColorOf(cardData.suit); }
    bool IsOpened() const { return cardData.isOpened; }
    void SetIsOpened(bool value);
    bool IsShivering() const { return _isShivering; }
    void SetIsShivering(bool value);

    // Placing.
    void SetPosition(CardsStack* cardsStack, bool isOpened, bool isSmoothMovement);
    void SetCardBase(CardsStack* cardsStackNew);
    void ReturnPosition();
    void RefreshPosition();
    // The piles were laid out anew: a card at rest goes to its new place at once, a card on
    // its way (a deal, a move, the fan) is sent on to the new place, so that nothing lands
    // where the old layout had it. A card in the player's hand is left to its drop.
    void FollowLayout();

    // Animation routines (not started).
    engine::Routine SmoothMoveRect(engine::Vec2 target, float time);
    engine::Routine SmoothMoveRectDelta(engine::Vec2 target, float time);
    engine::Routine FlipAnimation(bool isShouldBeOpened);
    engine::Routine Shivering();
    // Records the routine as the card's animation and starts it on the routine holder.
    void PlayAnimation(engine::Routine routine);
    engine::Routine PlayAndWaitAnimation(engine::Routine routine);

    // Input (CardInput.cpp): a press becomes a tap or a drag.
    void PointerDown();
    void PointerUp();
    engine::Routine CheckingToStartDrag();
    void StartDrag();
    engine::Routine CardDragging(Card* card);
    void EndDrag();
    void CardClicked();
    // A legal move of the card, with the cards above it on a column, onto the target: the
    // uncovered card turns face up, the cards are placed, the move is recorded and the
    // waste's fan is laid out again (before the card leaves it, after, or not at all).
    enum class OpenedCardLog { Plain, WithRank };
    enum class WasteAlignment { None, BeforeMove, AfterMove };
    void MoveToPile(CardsStack* target, OpenedCardLog openedLog, WasteAlignment alignment);
    // Where a dragged card would land if let go now (the nearest pile it overlaps), and
    // whether the rule lets it (and the cards it carries) go there.
    CardsStack* DropTarget() const;
    bool CanDropOn(const CardsStack* target) const;
    // A card carried by the keyboard put down on a pile: moves it there as a drag would,
    // or shakes it when the rule says no. True when it moved.
    bool DropOn(CardsStack* target);
    // Told, during a drag, the pile the card would land on now, and null when none would
    // take it; null again when the drag ends.
    static inline std::function<void(const CardsStack*)> onDropTarget;
    bool CheckMagnetCard(const engine::SceneObject* other) const;
    bool CheckMagnetCard(const Card* card) const;
    bool CheckMagnetCard(const CardsStack* cardBase) const;
    // Draws from the stock when this card is the stock's top card (StockWaste.cpp).
    void DrawFromStock();

    static constexpr float DRAG_THRESHOLD = 40;  // screen pixels

    // The foundation arrival series: plays its sound and restarts its five-second window.
    static void PlayFinalStackSeries();
    static engine::Routine TimerToRefreshFinalStackSeriesCounter();

    // Shows the face or the back now, without animation.
    void ShowSide(bool opened);
    void SetShadowVisible(bool visible);

    static constexpr float MOVE_TIME = 0.15f;
    static constexpr float SHAKE_TIME = 0.05f;

private:
    CardsStack* _cardsStack = nullptr;
    bool _isShivering = false;
};
