// The end of a game: the win check, what a win pays and stores, the result pop-up's path,
// and the time-attack loss.
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/Graphics.h"
#include "flow/GameResume.h"
#include "fx/CoroutinesManager.h"
#include "storage/Files.h"
#include "storage/GameData.h"
#include "storage/Saving.h"
#include "storage/StatisticSave.h"
#include "storage/TrophySave.h"
#include "tests/flow/EndTableFixture.h"

namespace flowtest {
namespace {

// Adds a win by a single tap with chosen moves and time, running clocks for time attack, and
// readers for what the game has stored.
class GameEndTest : public EndTableFixture {
protected:
    // Everything home but the King of Clubs; the tap that sends it home is move `steps`.
    void WinWith(int steps, float seconds) {
        // Laid first, because laying clears the earlier game; the move count and the time are then
        // set on the fresh table.
        LayOut(ONE_TO_GO);
        // The tap itself counts as a move: for 30 the counter is set to 29, and the win is scored
        // at 200 - 30 = 170.
        Game::SetSteps(steps - 1);
        game->SetGameTime(seconds);
        CardOf("KC")->CardClicked();
    }
    // The clock and the countdown of a time-attack game, on the hand-made table.
    void RunClocks(float timeLeft) {
        // Call this after LayOut, which stops every coroutine. The handles go into the manager's
        // own fields, where the game's code can reach the two timers.
        Game::isTimeAttack = true;
        game->SetTimeAttackTime(timeLeft);
        CoroutinesManager* holder = CoroutinesManager::Instance();
        holder->timeAttackTimer = CoroutinesManager::Run(game->TimeAttackTimer());
        holder->gameTimer = CoroutinesManager::Run(game->GameTimer(false));
    }
    static std::string Stored(Files::Param param) { return Files::ReadParam(param); }
    static bool SavedGameExists() {
        return std::filesystem::exists(Saving::Folder() + Saving::LAST_GAME_DATA);
    }
    std::string Shown(engine::Text* text) const { return text ? text->GetText() : "<none>"; }

    static inline const Table ONE_TO_GO = {
        {"KC", "", "", "", "", "", ""}, {"AC-QC", FULL_DIAMONDS, FULL_HEARTS, FULL_SPADES}, "", ""};
    GameData* data() const { return GameData::Instance(); }
};

TEST_F(GameEndTest, AWonGameIsNotTakenBackToBeWonAgain) {
    // An undo after the win would put the King back in play, and the same tap would win and
    // pay once more.
    WinWith(30, 95);
    ASSERT_EQ(Game::state, Game::State::Win);
    Seconds(1);
    UI::HideFinishPopUp();  // the result's Close
    // Read after the win has paid, so any later difference would be a second payment.
    const int coins = GameData::Coins();
    // Must be refused: the state, the 30 moves and the 13 clubs on the foundation all stay as the
    // win left them.
    game->BackStep();
    Seconds(1);
    EXPECT_EQ(Game::state, Game::State::Win);
    EXPECT_EQ(Game::Steps(), 30);
    EXPECT_EQ(Foundation(0)->cards.size(), 13u);
    EXPECT_EQ(GameData::Coins(), coins);
}

// One win and what must hold after it: the bests in memory, the same bests as stored lines, and
// the time as the pop-up writes it. 95 seconds are stored as "95" and shown as "1:35". The one
// timeText serves for both the game's time and the best time, so each row's time has to be the
// best so far.
struct WinCase {
    int steps;
    float seconds;
    int scoreBest, stepsBest;
    float timeBest;
    const char *scoreLine, *stepsLine, *timeLine;
    const char* timeText;
};

// The first win scores 200 - 30 = 170 and sets all three bests. The second scores 200 - 50 = 150,
// so 170 stays, while 50 replaces 30 moves and 80 replaces 95 seconds.
TEST_F(GameEndTest, WinsPayAndKeepTheBests) {
    // Two wins in one run: the second beats the move count and the time, not the score.
    const WinCase wins[] = {
        {30, 95, 170, 30, 95, "170", "30", "95", "1:35"},
        {50, 80, 170, 50, 80, "170", "50", "80", "1:20"},
    };
    // Carried along by the test and not read again, so each win has to add exactly 100, in memory
    // and in the stored line.
    int coins = GameData::Coins();
    for (const WinCase& w : wins) {
        WinWith(w.steps, w.seconds);
        SCOPED_TRACE(w.steps);
        ASSERT_EQ(Game::state, Game::State::Win);
        coins += 100;
        EXPECT_EQ(GameData::Coins(), coins);
        EXPECT_EQ(Stored(Files::Param::Coins), std::to_string(coins));
        EXPECT_EQ(Game::Score(), 200 - w.steps);
        EXPECT_EQ(data()->scoreBest, w.scoreBest);
        EXPECT_EQ(data()->stepsBest, w.stepsBest);
        EXPECT_EQ(data()->timeBest, w.timeBest);
        EXPECT_EQ(Stored(Files::Param::ScoreBest), w.scoreLine);
        EXPECT_EQ(Stored(Files::Param::StepsBest), w.stepsLine);
        EXPECT_EQ(Stored(Files::Param::TimeBest), w.timeLine);
        EXPECT_TRUE(ResultShown());
        EXPECT_EQ(finish->popUpImage->GetSprite(), finish->winSprite);
        EXPECT_EQ(Shown(finish->winningDealText), "You Solved For Winning Deal 0%");
        EXPECT_EQ(Shown(finish->stepsText), std::to_string(w.steps));
        EXPECT_EQ(Shown(finish->scoreText), std::to_string(200 - w.steps));
        EXPECT_EQ(Shown(finish->timeText), w.timeText);
        EXPECT_EQ(Shown(finish->scoreBestText), w.scoreLine);
        EXPECT_EQ(Shown(finish->stepsBestText), w.stepsLine);
        EXPECT_EQ(Shown(finish->timeBestText), w.timeText);
        // WinWith lays a new table, which forgets earlier sounds, so the last one played belongs
        // to this win.
        EXPECT_EQ(engine::Audio::Played().back().clip, "Win");
        // Nothing is left to finish: no offer slides out over the result.
        EXPECT_EQ(ui->autoPopUpState, UI::PositionState::Start);
    }
}

// A best to start from, the moves of one win, and what must be left in memory and in the file. An
// empty scoreBest means that no win has been stored yet.
struct BestCase {
    const char* name;
    std::optional<int> scoreBest;
    int steps;
    int expectedScoreBest;
    const char* expectedLine;  // the line is seeded with "earlier": it stays when unwritten
};

// The scores are 200 less the moves: 230 moves give -30, which is kept only when there is no best
// yet; 30 give 170, which equals the best and is not written; 20 give 180, which is.
TEST_F(GameEndTest, OnlyAStrictlyBetterScoreIsStored) {
    const BestCase cases[] = {
        {"FirstWinNegative", std::nullopt, 230, -30, "-30"},
        {"NegativeBeatsNoPositiveBest", 170, 230, 170, "earlier"},
        {"EqualIsNotRewritten", 170, 30, 170, "earlier"},
        {"Better", 170, 20, 180, "180"},
    };
    for (const BestCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The best in memory and the stored line are seeded apart, so the test can tell a value
        // that was kept from one that was written again unchanged.
        data()->scoreBest = c.scoreBest;
        Files::SaveParam(Files::Param::ScoreBest, "earlier");
        WinWith(c.steps, 60);
        EXPECT_EQ(data()->scoreBest, c.expectedScoreBest);
        EXPECT_EQ(Stored(Files::Param::ScoreBest), c.expectedLine);
    }
}

TEST_F(GameEndTest, EqualMovesAndTimeAreNotRewritten) {
    data()->stepsBest = 30;
    data()->timeBest = 95;
    Files::SaveParam(Files::Param::StepsBest, "earlier");
    Files::SaveParam(Files::Param::TimeBest, "earlier");
    // Exactly the seeded 30 moves and 95 seconds: a tie must leave both stored lines alone.
    WinWith(30, 95);
    EXPECT_EQ(Stored(Files::Param::StepsBest), "earlier");
    EXPECT_EQ(Stored(Files::Param::TimeBest), "earlier");
    // Fewer moves and a slower game beat neither.
    WinWith(29, 96);
    EXPECT_EQ(data()->stepsBest, 30);
    EXPECT_EQ(data()->timeBest, 95.f);
    EXPECT_EQ(Stored(Files::Param::TimeBest), "earlier");
}

// CheckForWin on an unfinished table puts the state back to Game from each of these three states,
// and pays and shows nothing. Auto-finish meets the same rule when its first card gets home.
TEST_F(GameEndTest, TwelveCardsOnOneFoundationIsNoWin) {
    for (Game::State before : {Game::State::Start, Game::State::Autocompleting, Game::State::Loss}) {
        LayOut(ONE_TO_GO);
        // Set after laying, which would otherwise put the state back to Game.
        Game::state = before;
        int coins = GameData::Coins();
        game->CheckForWin();
        EXPECT_EQ(Game::state, Game::State::Game);
        EXPECT_EQ(GameData::Coins(), coins);
        EXPECT_FALSE(ui->finishPopUp->ActiveSelf());
    }
}

// The canvas mode, whether a card show is installed, and what must follow: the result at once or
// only later, and how many shows were started.
struct PathCase {
    const char* name;
    bool overlay;
    bool cardShow;
    bool shownAtOnce;
    int showsStarted;
};

// An overlay canvas skips even an installed show. A camera canvas plays it if there is one and
// holds the result back until the show reports its end; without one the result comes at once.
TEST_F(GameEndTest, TheResultComesOnceByTheCanvasMode) {
    const PathCase cases[] = {
        {"OverlayShowsAtOnce", true, true, true, 0},
        {"CameraWithoutAShow", false, false, true, 0},
        {"CameraAfterTheShow", false, true, false, 1},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        ui->canvas->renderMode = c.overlay ? engine::Canvas::RenderMode::ScreenSpaceOverlay
                                           : engine::Canvas::RenderMode::ScreenSpaceCamera;
        int started = 0, celebrations = 0;
        std::function<void()> end;
        game->playCardShow = nullptr;
        if (c.cardShow)
            game->playCardShow = [&](std::function<void()> onEnd) {
                ++started;
                end = std::move(onEnd);
            };
        game->onCelebrate = [&] { ++celebrations; };
        // Hides the result of the case before, which would otherwise pass for this one's.
        ui->finishPopUp->SetActive(false);
        WinWith(30, 95);
        EXPECT_EQ(celebrations, 1);
        EXPECT_EQ(started, c.showsStarted);
        EXPECT_EQ(ResultShown(), c.shownAtOnce);
        // Filled only if a show was started, so this part runs for the last case alone.
        if (end) {
            EXPECT_TRUE(ui->finishPopUp->ActiveSelf());  // the blocker covers the show
            end();
            EXPECT_TRUE(ResultShown());
        }
    }
}

TEST_F(GameEndTest, AWinIsRecordedAndItsSavedGameDeleted) {
    // WinWith is not used here, because the game must be saved between laying the table and the
    // winning tap.
    LayOut(ONE_TO_GO);
    GameResume::SaveGame();
    ASSERT_TRUE(SavedGameExists());
    Game::SetSteps(29);
    game->SetGameTime(95);
    CardOf("KC")->CardClicked();
    EXPECT_FALSE(SavedGameExists());
    TrophyData tables = TrophySave::Read();
    EXPECT_EQ(tables.score, std::vector<int>{170});
    ASSERT_EQ(tables.times.size(), 1u);
    // The trophy table keeps minutes: 95 seconds are about 1.583.
    EXPECT_FLOAT_EQ(tables.times[0], 95.f / 60);
    EXPECT_EQ(tables.steps, std::vector<int>{30});
    StatisticInfo statistics = StatisticSave::Read();
    // LayOut deals with draw-three off unless told otherwise, so the win counts under Draw1. It is
    // no daily game, so no crown is added.
    EXPECT_EQ(statistics.Draw1.WonGame, 1);
    EXPECT_EQ(statistics.Crowns, 0);
}

TEST_F(GameEndTest, ADailyWinIsReportedBeforeItsSavedGameGoes) {
    for (bool daily : {false, true}) {
        SCOPED_TRACE(daily);
        int reported = 0;
        bool savedWhenReported = false;
        game->onDailyWon = [&] {
            ++reported;
            // Looks at the file at the moment of the report: the win must call this before it
            // deletes the saved game. In the pass without a daily game the callback never runs and
            // the flag stays false.
            savedWhenReported = SavedGameExists();
        };
        Game::SetIsDailyGame(daily);
        LayOut(ONE_TO_GO);
        GameResume::SaveGame();
        // The statistics carry over from one pass to the next, so the crowns are compared with the
        // count before the tap.
        int crowns = StatisticSave::Read().Crowns;
        CardOf("KC")->CardClicked();
        EXPECT_EQ(reported, daily ? 1 : 0);
        EXPECT_EQ(savedWhenReported, daily);
        EXPECT_EQ(StatisticSave::Read().Crowns, crowns + (daily ? 1 : 0));
    }
}

TEST_F(GameEndTest, ATimeAttackGameWonInTimeStaysWon) {
    LayOut(ONE_TO_GO);
    RunClocks(30);
    Seconds(1);
    CardOf("KC")->CardClicked();
    ASSERT_EQ(Game::state, Game::State::Win);
    float time = game->GameTime(), left = game->TimeAttackTime();
    // Longer than the 29 or so seconds left on the countdown, so one still running would reach
    // zero and turn the win into a loss.
    Seconds(40);
    EXPECT_EQ(Game::state, Game::State::Win);
    EXPECT_EQ(LogCount("TimeAttackLoss"), 0);
    EXPECT_EQ(game->GameTime(), time);
    EXPECT_EQ(game->TimeAttackTime(), left);
    EXPECT_EQ(Shown(finish->winningDealText), "You Solved For Winning Deal 0%");
}

TEST_F(GameEndTest, ATimeAttackGameThatRunsOutIsLostOnce) {
    // Set before the deal, because Deal hands this flag on to StartGame.
    Game::isTimeAttack = true;
    Deal(11);
    GameResume::SaveGame();
    int coins = GameData::Coins();
    // Deal has already let 2 seconds pass, so the two checks fall 119 and 121 seconds after the
    // start, and the loss must come between them.
    Seconds(117);
    EXPECT_NE(Game::state, Game::State::Loss);
    Seconds(2);
    ASSERT_EQ(Game::state, Game::State::Loss);
    float time = game->GameTime();
    // Time for a second loss to show itself: the log line and the sound must still be there once,
    // and the game clock must stand.
    Seconds(5);
    EXPECT_EQ(LogCount("TimeAttackLoss"), 1);
    int lost = 0;
    for (const engine::PlayedSound& s : engine::Audio::Played()) lost += s.clip == "GameLost";
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(game->GameTime(), time);
    EXPECT_TRUE(ui->finishPopUp->ActiveSelf());
    EXPECT_EQ(finish->popUpImage->GetSprite(), finish->lossSprite);
    EXPECT_EQ(Shown(finish->winningDealText), "You lost the game");
    EXPECT_EQ(Shown(finish->scoreBestText), "");
    // A loss pays nothing and sets no best.
    EXPECT_EQ(GameData::Coins(), coins);
    EXPECT_FALSE(data()->scoreBest);
    EXPECT_EQ(Stored(Files::Param::ScoreBest), "");
    EXPECT_FALSE(SavedGameExists());
    // A lost game still enters its score in the trophy table, though it sets no best.
    EXPECT_EQ(TrophySave::Read().score, std::vector<int>{Game::Score()});
    // The sum over both draw modes, so the test does not depend on which one the deal used.
    EXPECT_EQ(StatisticSave::Read().Draw3.LostGame + StatisticSave::Read().Draw1.LostGame, 1);
}

}  // namespace
}  // namespace flowtest
