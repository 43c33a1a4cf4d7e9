// Hints: the idle timer and the search for the next useful move. The search reads the
// piles through the one move rule (GameLogic::IsCorrectStep), so a hint can never propose
// what a tap would refuse. The trace-mode hint follows the solver's solution instead where
// one is known from the position on the table (its steps are moves the same rule allows).
#include <cstdio>
#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "flow/Game.h"
#include "flow/GameLogic.h"
#include "fx/CoroutinesManager.h"
#include "fx/Prefabs.h"
#include "flow/TablePosition.h"
#include "flow/WinnableWatch.h"
#include "fx/Technical.h"
#include "table/Card.h"
#include "table/CardsStack.h"
#include "table/ClosedStack.h"
#include "table/Constants.h"
#include "table/FinalStack.h"
#include "table/OpenedStack.h"

using engine::Color;
using engine::Log;
using engine::SceneObject;
using engine::Vec2;

namespace {

constexpr Color WHITE_CLEAR{1, 1, 1, 0};
constexpr Color WHITE{1, 1, 1, 1};
constexpr float MESSAGE_FADE_TIME = 0.5f;
constexpr float MESSAGE_PAUSE = 3;
constexpr float BLINK_FADE_TIME = 1;
constexpr float BLINK_PAUSE = 3;

// A move the search found: the card to lift (with whatever lies above it on a column), where
// it lies and where it would go.
struct HintMove {
    Card* card = nullptr;
    CardsStack* from = nullptr;
    CardsStack* to = nullptr;
    bool isOneCard = true;
};

void DestroyObject(SceneObject* object) {
    if (object) object->GetScene()->Destroy(object);
}

void FadeNoMoveText(Game& game) {
    if (game.noMoveText)
        Technical::ChangeColor(game.noMoveText, WHITE_CLEAR, WHITE, MESSAGE_FADE_TIME, true, MESSAGE_PAUSE,
                               nullptr);
}

bool FindWasteMove(HintMove& move) {
    OpenedStack* waste = OpenedStack::Instance.Get();
    Card* top = waste ? waste->GetLastCard() : nullptr;
    if (!top) return false;
    for (auto& foundation : FinalStack::Instance)
        if (foundation && GameLogic::IsCorrectStep(top, foundation.Get())) {
            move = {top, waste, foundation.Get(), true};
            return true;
        }
    for (auto& column : CardsStack::Instance)
        if (column && GameLogic::IsCorrectStep(top, column.Get())) {
            move = {top, waste, column.Get(), true};
            return true;
        }
    return false;
}

// A King that already heads its column would only trade one empty column for another.
bool IsKingAtBottom(const Card* card) {
    return card->cardData.idInStack == 0 && card->cardData.number == CardData::King;
}

bool FindColumnMove(HintMove& move) {
    for (auto& sourceRef : CardsStack::Instance) {
        CardsStack* source = sourceRef.Get();
        Card* root = source ? source->RootOpenedCard() : nullptr;
        if (!root) continue;
        Card* top = source->GetLastCard();
        for (auto& foundation : FinalStack::Instance)
            if (foundation && GameLogic::IsCorrectStep(top, foundation.Get())) {
                move = {top, source, foundation.Get(), true};
                return true;
            }
        if (IsKingAtBottom(root)) continue;
        for (auto& target : CardsStack::Instance)
            if (target && target.Get() != source && GameLogic::IsCorrectStep(root, target.Get())) {
                move = {root, source, target.Get(), false};
                return true;
            }
    }
    return false;
}

// The trace-mode hint may follow the solver: where the look at the table has found a solution
// from exactly this position, its first step is the hint. A draw or a turn-over of the waste
// leaves `move.card` empty: the hint points at the stock.
bool FindSolverMove(HintMove& move) {
    const WinnableWatch* watch = WinnableWatch::Instance();
    std::optional<solver::SolutionStep> step = watch ? watch->NextSolutionStep() : std::nullopt;
    if (!step) return false;
    if (step->kind != solver::SolutionStep::Kind::Move) {
        move = {nullptr, ClosedStack::Instance.Get(), nullptr, true};
        return move.from != nullptr;
    }
    Card* card = tableposition::CardOf(step->card);
    CardsStack* from = tableposition::PileOf(step->from);
    CardsStack* to = tableposition::PileOf(step->to);
    if (!card || !from || !to || card->cardsStack() != from) return false;
    move = {card, from, to, card != from->GetLastCard()};
    return true;
}

std::string PositionText(Vec2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", p.x, p.y);
    return text;
}

// The ghost's flight. Its end - the flag cleared, the ghost gone - lives in a guard, because
// a new game stops every routine of the holder without running its rest: a flag left set
// would refuse every later hint of the run, and the ghost would hang over the new deal.
engine::Routine FlyGhost(engine::Ref<Game> game, engine::Ref<SceneObject> ghost, Vec2 target) {
    struct EndOfFlight {
        engine::Ref<Game> game;
        engine::Ref<SceneObject> ghost;
        ~EndOfFlight() {
            if (Game* g = game.Get()) g->isHinting = false;
            DestroyObject(ghost.Get());
        }
    } end{game, ghost};
    co_await Technical::SmoothMoveRect(ghost.Get(), target, Game::HINT_FLIGHT_TIME, Game::HINT_FLIGHT_TIME,
                                       nullptr);
}

// A copy of what the card shows, placed where it lies, that takes no input: presses go
// through it to the real cards below.
SceneObject* MakeGhost(Game& game, const Card* original) {
    if (!game.cardPrefab) return nullptr;
    SceneObject* ghost = game.cardPrefab(game.Object());
    ghost->SetName("HintGhost");
    const SceneObject* from = original->Object();
    ghost->SetSize(from->Size());
    ghost->SetLocalScale(from->LocalScale());
    ghost->SetWorldPosition(from->WorldPosition());
    for (engine::Component* component : ghost->Components()) {
        if (auto* graphic = dynamic_cast<engine::Graphic*>(component)) graphic->raycastTarget = false;
        if (dynamic_cast<engine::PointerHandler*>(component)) component->SetEnabled(false);
    }
    if (Card* card = ghost->GetComponent<Card>()) {
        card->cardData.number = original->cardData.number;
        card->cardData.suit = original->cardData.suit;
        card->cardData.idInDeck = original->cardData.idInDeck;
        card->cardData.isOpened = original->cardData.isOpened;
        if (card->image && original->image) card->image->SetSprite(original->image->GetSprite());
        card->SetShadowVisible(true);
        card->SetEnabled(false);
    }
    return ghost;
}

}  // namespace

void Game::Hint(bool isTraceMode) {
    if (isHinting || state == State::Autocompleting) return;
    HintMove move;
    if (isTraceMode && FindSolverMove(move)) {
        if (!move.card) {
            Log::Info("Hint: the solver draws next");
            CreateHintShadow(move.from, true);
            return;
        }
    } else if (!FindWasteMove(move) && !FindColumnMove(move)) {
        Log::Info("Hint Shadow creating");
        if (IsOver()) return;  // a finished game has no next move to suggest
        ClosedStack* stock = ClosedStack::Instance.Get();
        OpenedStack* waste = OpenedStack::Instance.Get();
        bool stockSpent = !isDrawThreeGame || (stock && stock->cardsReturnedCounter == 2);
        if (IsVegasModeGame() && stockSpent)
            FadeNoMoveText(*this);
        else if (stock && ((waste && !waste->cards.empty()) || !stock->cards.empty()))
            CreateHintShadow(stock, true);
        return;
    }
    bool toFoundation = move.from->IsTableau() && dynamic_cast<FinalStack*>(move.to);
    if (!isTraceMode) {
        if (!toFoundation) Log::Info("Hint Shadow creating");
        CreateHintShadow(move.from, move.isOneCard);
        return;
    }
    if (IsOver()) return;
    SceneObject* ghost = MakeGhost(*this, move.card);
    if (!ghost) return;
    isHinting = true;
    Vec2 target = move.to->GetCardPositionAtIndex(int(move.to->cards.size()));
    if (toFoundation) Log::Info(PositionText(target));
    CoroutinesManager::Run(FlyGhost(engine::Ref<Game>(this), engine::Ref<SceneObject>(ghost), target));
}

void Game::CreateHintShadow(CardsStack* cardsStack, bool isOneCard) {
    if (state != State::Game || !cardsStack) return;
    DestroyObject(hintShadow.Get());
    hintShadow.Reset();
    Prefabs* prefabs = Prefabs::Instance();
    if (!prefabs || !prefabs->hintShadowPrefab) return;
    Card* top = cardsStack->GetLastCard();
    SceneObject* shadow = prefabs->hintShadowPrefab(top ? top->Object() : cardsStack->Object());
    hintShadow = engine::Ref<SceneObject>(shadow);
    if (top) {
        engine::Vec3 at = top->Object()->WorldPosition();
        shadow->SetWorldPosition({at.x, at.y, shadow->WorldPosition().z});
    } else {
        FadeNoMoveText(*this);
    }
    Card* root = cardsStack->RootOpenedCard();
    if (!isOneCard && cardsStack->IsTableau() && top && root) {
        engine::Vec3 last = top->Object()->WorldPosition(), first = root->Object()->WorldPosition();
        shadow->SetWorldPosition({last.x, (last.y + first.y) / 2, shadow->WorldPosition().z});
        // The run is measured in table units, as the shadow is: no screen scale enters here
        // (dividing by it, as pixel-based layouts do, would leave the shadow short of the run
        // on every screen larger than the reference one).
        float grow = float(top->cardData.idInStack - root->cardData.idInStack) * 1.2f *
                     Constants::CARDS_STACK_POSITION_DELTA_VERTICAL;
        Vec2 size = shadow->Size();
        shadow->SetSize({size.x, size.y + grow});
    }
    auto* light = shadow->GetComponent<engine::Image>();
    if (!light) return;
    // Two blinks, then the shadow goes. A shadow destroyed earlier (a press, an undo, a
    // newer hint) takes its fade with it, and the rest never runs.
    engine::Ref<engine::Image> lightRef(light);
    Technical::ChangeColor(light, WHITE_CLEAR, WHITE, BLINK_FADE_TIME, true, BLINK_PAUSE, [lightRef] {
        Technical::ChangeColor(lightRef.Get(), WHITE_CLEAR, WHITE, BLINK_FADE_TIME, true, BLINK_PAUSE,
                               [] { DestroyObject(hintShadow.Get()); });
    });
}

void Game::StartHintTimer() {
    if (isHintTimerWorking) {
        Log::Info("hintTimer is already started");
        return;
    }
    Log::Info("StartHintTimer");
    if (CoroutinesManager* holder = CoroutinesManager::Instance())
        holder->hintTimer = CoroutinesManager::Run(HintTimer());
    isHintTimerWorking = true;
}

void Game::StopHintTimer() {
    if (CoroutinesManager* holder = CoroutinesManager::Instance()) CoroutinesManager::Stop(holder->hintTimer);
    isHintTimerWorking = false;
}

void Game::RefreshTimeToHint() {
    StopHintTimer();
    StartHintTimer();
}

engine::Routine Game::HintTimer() {
    // One hint per idle period: the routine ends after it, and isHintTimerWorking stays set,
    // so only the next press, release or move starts the count again.
    timeToHint = Constants::SECONDS_TO_HINT;
    for (;;) {
        if (timeToHint <= 0) {
            Log::Info("Auto Hint");
            Hint(false);
            co_return;
        }
        timeToHint -= engine::Time::DeltaTime();
        engine::Time::WakeWithin(timeToHint);
        co_await engine::NextFrame{};
    }
}
