// The game controller: starts every game, deals it with a short animation, keeps the game
// clock, the move counter and the time-attack countdown with their texts, owns the game
// state everybody reads, counts moves and undos, and mirrors the table for left hands.
// Hints, auto-finish and the end of a game are members too; their bodies live in
// GameHints.cpp, GameAutoFinish.cpp and GameEnd.cpp.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Graphics.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "fx/Singleton.h"
#include "rules/DeckModel.h"
#include "storage/StatisticSave.h"
#include "table/TableHost.h"

class Card;
class CardsStack;

class Game : public engine::Component, public fx::Singleton<Game>, public TableHost {
public:
    enum class State { Empty = 0, Start = 1, Game = 2, Autocompleting = 3, Win = 4, Pause = 5, Loss = 6 };
    using CardTemplate = std::function<engine::SceneObject*(engine::SceneObject* parent)>;

    static State state;
    engine::Text* timeText = nullptr;
    engine::Text* stepsText = nullptr;
    engine::Text* noMoveText = nullptr;
    static bool isTimeAttack;
    static bool isUndo;
    engine::SpritePtr cardSuit;
    std::optional<rules::DeckSerialized> deck = rules::DeckSerialized{};
    CardTemplate cardPrefab;
    engine::Vec2 cardPrefabSize{138, 194};
    engine::Image* backgroundImage = nullptr;
    std::vector<engine::SpritePtr> cardsSprites;
    engine::Ref<Card> currentCard;
    static engine::Ref<engine::SceneObject> hintShadow;
    bool isHintTimerWorking = false;
    bool isHinting = false;
    float timeToHint = 0;
    static constexpr int complexityDaily = 40;
    static constexpr int complexityTimeAttack = 40;
    bool isAutoFinishAnimation = false;
    bool spawning = false;
    bool isDrawThreeGame = false;

    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override;

    // Properties.
    float GameTime() const { return _gameTime; }
    void SetGameTime(float value);
    float TimeAttackTime() const { return _timeAttackTime; }
    void SetTimeAttackTime(float value);
    static int Steps() { return _steps; }
    static void SetSteps(int value);
    bool IsLeftHandMode() const { return _isLeftHandMode; }
    void SetIsLeftHandMode(bool value);
    bool IsVegasModeGame() const { return _isVegasModeGame; }
    void SetIsVegasModeGame(bool value) { _isVegasModeGame = value; }
    static bool IsDailyGame() { return _isDailyGame; }
    static void SetIsDailyGame(bool value) { _isDailyGame = value; }

    // Starting games.
    void NewGame();
    void NewGame(bool isTimeAttack);
    void ReplayGame();
    void ReplayGame(bool isTimeAttack);
    void StartGame(int randomSeed, bool isPayable, bool isDailyGame, bool isTimeAttack);
    engine::Routine GameTimer(bool isStartFromZero);
    engine::Routine TimeAttackTimer();
    engine::Routine SmoothSpaw();

    // A move was recorded: the counter, the hint timer, the win and auto-finish checks.
    static void StepDoneStatic();
    void BackStep();
    void SwitchHandMode();

    // Hints (GameHints.cpp).
    void Hint(bool isTraceMode);
    void CreateHintShadow(CardsStack* cardsStack, bool isOneCard);
    void StartHintTimer();
    void StopHintTimer();
    void RefreshTimeToHint();
    engine::Routine HintTimer();
    // End of a game (GameEnd.cpp).
    void CheckForWin();
    void GameWon();
    void TimeAttackLoss();
    // 200 - moves: every move and undo costs a point, and past 200 moves it goes negative.
    static int Score() { return SCORE_BASE - Steps(); }
    // The game on the table as the statistics count it.
    GameResult Result() const;
    // Auto-finish (GameAutoFinish.cpp).
    void CheckForAutoFinish();
    // Every card face up, the stock empty and at most one card in the waste.
    bool IsGameDecided() const;
    void AutoComplete();
    engine::Routine AutoFinish();

    // What the game asks of the interface above it, wired by the scene that builds both.
    // A hook that is not set reads as the interface's resting state.
    struct InterfaceHooks {
        std::function<bool()> drawThreeOption;  // the options a new game copies
        std::function<bool()> vegasOption;
        std::function<void(bool)> showLeftHandMode;  // the option's text follows the mode
        std::function<bool()> isOfferPutAway;        // the auto-finish offer is not out
        std::function<void()> showAutoOffer;
        std::function<void()> withdrawAutoOffer;  // a new game takes the offer back
        std::function<void()> blockScreenForWin;
        std::function<void()> showWinPopUp;
        std::function<void()> showLossPopUp;
        std::function<bool()> isCorrectRotationMode;  // no card show on this interface
        std::function<void()> gameStarted;  // after the stop of every routine of the holder
    };
    InterfaceHooks interfaceHooks;
    bool IsOfferPutAway() const { return !interfaceHooks.isOfferPutAway || interfaceHooks.isOfferPutAway(); }

    // Won, or lost when the countdown ran out: the table takes no more play.
    static bool IsOver() { return state == State::Win || state == State::Loss; }

    // The table's view of the game (TableHost).
    bool IsDrawThree() const override { return isDrawThreeGame; }
    bool IsLeftHand() const override { return _isLeftHandMode; }
    bool IsVegas() const override { return _isVegasModeGame; }
    bool TakesPresses() const override;
    void CardPressed(Card* card) override;
    void CardReleased(Card* card) override;
    bool IsPlaying() const override { return state == State::Game; }
    void StepDone() override { StepDoneStatic(); }
    void UndoStarted() override { isUndo = true; }
    void TableChanged() override;
    void HistoryCleared() override;
    void DismissHint() override;
    engine::SpritePtr CardFace(int idInDeck) const override;
    engine::SpritePtr CardBack() const override { return cardSuit; }
    engine::Vec2 CardSize() const override { return cardPrefabSize; }
    void SetDeck(const rules::DeckSerialized& newDeck) override { deck = newDeck; }

    // What a win hands on: the daily challenge's record, the fireworks, and the card show
    // that calls onShowEnded when it is over.
    std::function<void()> onDailyWon;
    std::function<void()> onCelebrate;
    std::function<void(std::function<void()> onShowEnded)> playCardShow;

    // "{0}:{1:00}": whole minutes and the remaining whole seconds.
    static std::string FormatTime(float seconds);
    // Forced deal kind, for the driver: "" follows the player's winning-deal share.
    enum class DealKind { ByShare, Random, Easy, Hard };
    DealKind forcedDeal = DealKind::ByShare;
    int forcedComplexity = -1;

    static constexpr float DEAL_INTERVAL = 0.03f;
    static constexpr int SCORE_BASE = 200;
    static constexpr float HINT_FLIGHT_TIME = 0.5f;
    static constexpr float AUTO_FINISH_WAIT = 0.15f;

private:
    void GenerateDeck(int randomSeed, bool isDailyGame);
    void CheckTwoFingers();

    float _gameTime = 0;
    float _timeAttackTime = 0;
    static int _steps;
    static bool _isDailyGame;
    bool _isVegasModeGame = false;
    bool _isLeftHandMode = false;
};
