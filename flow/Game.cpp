#include "flow/Game.h"

#include <cmath>
#include <cstdio>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "flow/GameLogic.h"
#include "flow/GameResume.h"
#include "fx/CoroutinesManager.h"
#include "fx/MusicManager.h"
#include "fx/Technical.h"
#include "rules/DealTable.h"
#include "rules/SeededRandom.h"
#include "rules/StockRule.h"
#include "storage/Files.h"
#include "storage/GameData.h"
#include "flow/GameResume.h"
#include "flow/ProvenDeals.h"
#include "storage/Saving.h"
#include "table/Card.h"
#include "table/ClosedStack.h"
#include "table/Constants.h"
#include "table/FinalStack.h"
#include "table/OpenedStack.h"
#include "table/Step.h"

Game::State Game::state = Game::State::Empty;
bool Game::isTimeAttack = false;
bool Game::isUndo = false;
engine::Ref<engine::SceneObject> Game::hintShadow;
int Game::_steps = 0;
bool Game::_isDailyGame = false;

void Game::Awake() {
    if (!RegisterSingleton()) return;
    RegisterHost();
    Card::cardsParent = engine::Ref<engine::SceneObject>(GetScene()->Find("Cards"));
}

std::string Game::FormatTime(float seconds) {
    int whole = int(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

void Game::SetGameTime(float value) {
    _gameTime = value;
    if (!isTimeAttack && timeText) timeText->SetText(FormatTime(value));
}

void Game::SetTimeAttackTime(float value) {
    _timeAttackTime = value;
    if (isTimeAttack && timeText) timeText->SetText(FormatTime(value));
}

void Game::SetSteps(int value) {
    _steps = value;
    if (Game* game = Instance())
        if (game->stepsText) game->stepsText->SetText(std::to_string(value));
}

void Game::SetIsLeftHandMode(bool value) {
    _isLeftHandMode = value;
    if (interfaceHooks.showLeftHandMode) interfaceHooks.showLeftHandMode(value);
}

void Game::NewGame() {
    // No advertising object exists in this game: the interstitial request is skipped.
    NewGame(isTimeAttack);
}

void Game::NewGame(bool timeAttack) {
    int seed = rules::SeededRandom::FromClock().Next();
    GameLogic::gameSeed = seed;
    StartGame(seed, state == State::Win, false, timeAttack);
}

void Game::ReplayGame() { ReplayGame(isTimeAttack); }

void Game::ReplayGame(bool timeAttack) { StartGame(GameLogic::gameSeed, true, false, timeAttack); }

void Game::GenerateDeck(int randomSeed, bool isDailyGame) {
    bool special = isDailyGame || isTimeAttack;
    int complexity = isDailyGame ? complexityDaily : complexityTimeAttack;
    DealKind kind = forcedDeal;
    if (kind == DealKind::ByShare) {
        if (special) {
            kind = isDrawThreeGame ? DealKind::Hard : DealKind::Easy;
        } else {
            int r = rules::SeededRandom::FromClock().Next(101);
            if (GameData::WinningDealValue() < r)
                kind = DealKind::Random;
            else
                kind = isDrawThreeGame ? DealKind::Hard : DealKind::Easy;
            complexity = GameData::ComplexityValue();
        }
    }
    if (forcedComplexity >= 0) complexity = forcedComplexity;
    // The share's winnable deals may be ones the solver has proven (when that is switched on).
    bool ofShare = forcedDeal == DealKind::ByShare && !special && kind != DealKind::Random;
    if (ofShare && ProvenDeals::DealInto(randomSeed, {isDrawThreeGame, IsVegasModeGame(), complexity})) return;
    switch (kind) {
        case DealKind::Random:
            GameLogic::GenerateDeckRandom(randomSeed);
            break;
        case DealKind::Hard:
            GameLogic::GenerateDeckWinDraw3HardVersion(randomSeed, complexity);
            break;
        default:
            GameLogic::GenerateDeckWinEasy(randomSeed, complexity);
            break;
    }
}

void Game::StartGame(int randomSeed, bool isPayable, bool isDailyGame, bool timeAttack) {
    isUndo = false;
    SetIsVegasModeGame(interfaceHooks.vegasOption && interfaceHooks.vegasOption());
    if (ClosedStack::Instance) ClosedStack::Instance->cardsReturnedCounter = 0;
    isTimeAttack = timeAttack && !isDailyGame;
    CoroutinesManager* holder = CoroutinesManager::Instance();
    // Everything the game before started ends here: its routines (an auto-finish among
    // them) and its offer to finish, which would otherwise stay out over the new deal.
    if (holder) holder->StopEverything();
    if (interfaceHooks.withdrawAutoOffer) interfaceHooks.withdrawAutoOffer();
    isHintTimerWorking = false;
    SetIsDailyGame(isDailyGame);
    state = State::Start;
    GameLogic::gameSeed = randomSeed;
    isDrawThreeGame = !interfaceHooks.drawThreeOption || interfaceHooks.drawThreeOption();
    // A disk that refuses the values does not stop the deal: they are logged and kept.
    Files::StoreParam(Files::Param::GameSeed, std::to_string(randomSeed));
    Files::StoreParam(Files::Param::IsDrawThree, isDrawThreeGame);
    Files::StoreParam(Files::Param::IsVegasMode, IsVegasModeGame());
    if (ClosedStack* stock = ClosedStack::Instance.Get())
        stock->ShowPicture(rules::CanTurnOverStock(IsVegasModeGame(), isDrawThreeGame, 0)
                               ? stock->enabledStack
                               : stock->blockedStack);
    GenerateDeck(randomSeed, isDailyGame);
    if (isTimeAttack && holder) {
        SetTimeAttackTime(Constants::SECONDS_TIME_ATTACK);
        holder->timeAttackTimer = CoroutinesManager::Run(TimeAttackTimer());
    }
    if (holder) holder->gameTimer = CoroutinesManager::Run(GameTimer(true));
    StartHintTimer();
    CoroutinesManager::Run(SmoothSpaw());
    if (isPayable) GameData::SetCoins(GameData::Coins() - Constants::COINS_PLAY);
    GameResume::SaveSoon();  // the fresh deal replaces the saved game a moment later
    if (interfaceHooks.gameStarted) interfaceHooks.gameStarted();
    engine::Log::Info("StartGame");
}

engine::Routine Game::GameTimer(bool isStartFromZero) {
    if (isStartFromZero) SetGameTime(0);
    for (;;) {
        SetGameTime(GameTime() + engine::Time::DeltaTime());
        // The shown time changes at the next whole second.
        engine::Time::WakeWithin(std::floor(GameTime()) + 1 - GameTime());
        co_await engine::NextFrame{};
    }
}

engine::Routine Game::TimeAttackTimer() {
    bool countdownSoundPlayed = false;
    for (;;) {
        if (TimeAttackTime() <= 0) {
            TimeAttackLoss();
            co_return;
        }
        SetTimeAttackTime(TimeAttackTime() - engine::Time::DeltaTime());
        // The shown time changes when the count passes its whole second.
        {
            const float left = TimeAttackTime(), whole = std::floor(left);
            engine::Time::WakeWithin(left > whole ? left - whole : 0.001f);
        }
        if (TimeAttackTime() < 10 && !countdownSoundPlayed) {
            MusicManager::Play(MusicManager::Sfx::CountdownSeconds10);
            countdownSoundPlayed = true;
        }
        co_await engine::NextFrame{};
    }
}

namespace {

struct DealPlace {
    CardsStack* pile;
    bool faceUp;
};

DealPlace DealTable(int id) {
    rules::DealSlot slot = rules::DealSlotOf(id);
    if (slot.column == rules::DealSlot::STOCK) return {ClosedStack::Instance.Get(), false};
    return {CardsStack::Instance[std::size_t(slot.column)].Get(), slot.faceUp};
}

}  // namespace

engine::Routine Game::SmoothSpaw() {
    MusicManager::Play(MusicManager::Sfx::GameStart);
    spawning = true;
    rules::SeededRandom draws = rules::SeededRandom::FromClock();
    engine::Vec2 table = Object()->Size();
    float h = float(draws.Next(3) - 1) * table.x * 0.5f;
    float v = float(draws.Next(3) - 1) * table.y * 0.5f;
    engine::SceneObject* parent = Card::cardsParent.Get();
    for (int id = 0; id < Card::DECK_SIZE && deck && cardPrefab && parent; ++id) {
        engine::SceneObject* object = cardPrefab(parent);
        Card* card = object->GetComponent<Card>();
        const rules::CardSerialized& identity = (*deck)[id];
        card->cardData.number = CardData::Number(identity.number);
        card->cardData.suit = CardData::Suit(identity.suit);
        card->cardData.idInDeck = id;
        object->SetAnchoredPosition({h, v});
        Card::cards[std::size_t(id)] = engine::Ref<Card>(card);
        card->ShowSide(false);
        if (Constants::IsLandscape())
            Technical::ReseizeRectTransform(object,
                                            Constants::GetCardsScaleFactor(ScreenOrientation::LandscapeLeft));
    }
    for (int id = 0; id < Card::DECK_SIZE; ++id) {
        Card* card = Card::cards[std::size_t(id)].Get();
        DealPlace place = DealTable(id);
        if (card && place.pile) card->SetPosition(place.pile, place.faceUp, true);
        co_await engine::WaitSeconds{DEAL_INTERVAL};
    }
    spawning = false;
}

void Game::StepDoneStatic() {
    SetSteps(Steps() + 1);
    Game* game = Instance();
    if (!game) return;
    game->StopHintTimer();
    game->StartHintTimer();
    game->CheckForWin();
    game->CheckForAutoFinish();
    GameResume::SaveSoon();
}

void Game::BackStep() {
    // A finished game stays finished: undone, a won game would win (and pay) again, and a
    // lost one would play on against a clock that has run out.
    if (!IsOfferPutAway() || IsOver()) return;
    DismissHint();
    Step::BackStep();
}

void Game::SwitchHandMode() {
    engine::Log::Info("SWITCH GAME MODE");
    SetIsLeftHandMode(!IsLeftHandMode());
    // The piles go to the mirrored layout of the orientation on the screen, and the cards
    // follow them (those on their way too).
    const bool landscape = Constants::IsLandscape(), leftHand = IsLeftHandMode();
    auto place = [landscape, leftHand](CardsStack* pile) {
        if (pile) pile->Object()->SetAnchoredPosition(pile->LayoutPosition(landscape, leftHand));
    };
    for (auto& pile : FinalStack::Instance) place(pile.Get());
    for (auto& pile : CardsStack::Instance) place(pile.Get());
    place(OpenedStack::Instance.Get());
    place(ClosedStack::Instance.Get());
    for (auto& card : Card::cards)
        if (card) card->FollowLayout();
    Files::StoreParam(Files::Param::IsLeftHandMode, IsLeftHandMode());
}

void Game::Update() { CheckTwoFingers(); }

bool Game::TakesPresses() const {
    return !IsOver() && !isAutoFinishAnimation && !spawning && IsOfferPutAway();
}

void Game::CardPressed(Card* card) {
    if (state == State::Start) state = State::Game;
    DismissHint();
    StopHintTimer();
    currentCard = engine::Ref<Card>(card);
}

void Game::CardReleased(Card*) {
    currentCard.Reset();
    StartHintTimer();
}

void Game::TableChanged() { GameResume::SaveSoon(); }

void Game::HistoryCleared() {
    if (stepsText) stepsText->SetText(std::to_string(Step::Steps.size()));
}

void Game::DismissHint() {
    if (engine::SceneObject* shadow = hintShadow.Get()) shadow->GetScene()->Destroy(shadow);
}

engine::SpritePtr Game::CardFace(int idInDeck) const {
    if (!deck || idInDeck < 0 || idInDeck >= int(deck->cardsSerialized.size())) return nullptr;
    const rules::CardSerialized& id = (*deck)[idInDeck];
    std::size_t index = std::size_t(id.suit) * 13 + std::size_t(id.number);
    return index < cardsSprites.size() ? cardsSprites[index] : nullptr;
}

void Game::CheckTwoFingers() {
    // Two fingers end a drag at once; the card stays pressed and its release is a tap. Only
    // a card that is being dragged is dropped: dropping again in every frame the fingers
    // stay would move a card that overlaps two taking piles from one to the other in every
    // frame, a recorded move each time, and keep restarting the slide home of one that
    // overlaps none, so that it never arrives.
    if (GetScene()->GetInput().TouchCount() >= 2)
        if (Card* card = currentCard.Get(); card && card->isDrugging) card->EndDrag();
}

// Quitting saves a game that is under way (the rule of which states save is Saving's).
void Game::OnApplicationQuit() { GameResume::SaveOnQuit(); }
