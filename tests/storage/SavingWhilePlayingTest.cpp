// The game is kept while it is played, not only when the application quits: a moment after
// the last move, every few seconds at most while moves keep coming, never while the table
// is left alone, and at once when the application is sent away.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flow/GameResume.h"
#include "storage/Saving.h"
#include "table/Card.h"
#include "table/ClosedStack.h"
#include "tests/storage/SaveFixture.h"

namespace fs = std::filesystem;

namespace savetest {
namespace {

class SavingWhilePlayingTest : public SaveFixture {
protected:
    // A draw from the stock, as a tap on its top card makes it: a recorded move.
    static void Draw() { ClosedStack::Instance->GetLastCard()->CardClicked(); }
    int Saves() const { return LogCount("Save End"); }
    int SavedSteps() const { return Saving::Read(folder.string()).steps; }
    bool Saved() const { return fs::exists(Path(Saving::LAST_GAME_DATA)); }
};

TEST_F(SavingWhilePlayingTest, AMomentAfterABurstOfMovesTheGameIsSavedOnce) {
    Deal(3);  // the deal itself is saved a moment after it starts
    ASSERT_EQ(Saves(), 1);
    ASSERT_EQ(SavedSteps(), 0);
    Seconds(4);
    engine::Log::ClearCaptured();
    for (int i = 0; i < 5; ++i) {
        Draw();
        Seconds(0.2f);
    }
    EXPECT_EQ(Saves(), 0) << "no save while the moves keep coming";
    Seconds(GameResume::SAVE_QUIET);
    EXPECT_EQ(Saves(), 1);
    EXPECT_EQ(SavedSteps(), 5);
    // What is saved is the table as it is, and it comes back whole.
    const TableView table = View();
    Restart();
    ASSERT_TRUE(GameResume::ResumeAtStartUp());
    Seconds(1);
    EXPECT_EQ(View(), table);
}

TEST_F(SavingWhilePlayingTest, ANewDealIsSavedOnceItHasLandedNotDuringItsFlight) {
    engine::Log::ClearCaptured();
    StartDeal(5);
    int frames = 0;
    while (game->spawning && frames < 600) {
        Frames(1);
        ++frames;
        ASSERT_EQ(Saves(), game->spawning ? 0 : Saves()) << "a save in the middle of the deal, frame " << frames;
    }
    ASSERT_FALSE(game->spawning);
    ASSERT_GT(frames, int(GameResume::SAVE_QUIET * 60)) << "the deal flies longer than the quiet wait";
    Frames(2);
    EXPECT_EQ(Saves(), 1) << "saved as soon as it landed";
    EXPECT_EQ(SavedSteps(), 0);
}

TEST_F(SavingWhilePlayingTest, SteadyPlayIsSavedEveryFewSecondsAndALeftTableNever) {
    Deal(3);
    Seconds(4);
    engine::Log::ClearCaptured();
    // A draw every half second for twelve seconds: the saved game never lags more than
    // SAVE_LATEST behind, and saves come no closer than SAVE_INTERVAL.
    std::vector<int> stepsAt;  // the moves made by each half second
    for (int i = 0; i < 24; ++i) {
        Draw();
        stepsAt.push_back(Game::Steps());
        Seconds(0.5f);
        const int lagHalves = int(2 * GameResume::SAVE_LATEST) + 1;
        if (i >= lagHalves) {
            EXPECT_GE(SavedSteps(), stepsAt[std::size_t(i - lagHalves)]) << i;
        }
    }
    EXPECT_GE(Saves(), 3);
    EXPECT_LE(Saves(), int(12 / GameResume::SAVE_INTERVAL) + 1);
    Seconds(GameResume::SAVE_LATEST + 1);
    EXPECT_EQ(SavedSteps(), Game::Steps());
    const int saves = Saves();
    Seconds(30);
    EXPECT_EQ(Saves(), saves) << "a table left alone is not saved again";
}

TEST_F(SavingWhilePlayingTest, TurningTheStockOverIsSavedTooAndAFinishedGameNever) {
    Deal(3);
    while (!ClosedStack::Instance->cards.empty()) Draw();
    Seconds(5);
    engine::Log::ClearCaptured();
    ClosedStack::Instance->Clicked();  // the waste goes back into the stock: no recorded move
    Seconds(GameResume::SAVE_QUIET + 0.1f);
    EXPECT_EQ(Saves(), 1);
    EXPECT_EQ(Saving::Read(folder.string()).waste.cardsIds.size(), 0u);

    // A game that ends before its pending save runs leaves no saved game behind.
    Draw();
    Game::state = Game::State::Win;
    Saving::DeleteOldGame();
    Seconds(GameResume::SAVE_LATEST + 1);
    EXPECT_FALSE(Saved());
}

TEST_F(SavingWhilePlayingTest, NoSaveWhileAFingerIsOnTheScreen) {
    Deal(3);
    Seconds(4);
    Draw();
    engine::Log::ClearCaptured();
    // A finger comes down on the felt (a drag would hold it as long) and stays.
    engine::Input& input = scene->GetInput();
    input.PushMove({1000, 1800});
    input.PushDown({1000, 1800});
    Seconds(GameResume::SAVE_LATEST + 2);
    EXPECT_EQ(Saves(), 0);
    input.PushUp({1000, 1800});
    Frames(2);
    EXPECT_EQ(Saves(), 1);
    EXPECT_EQ(SavedSteps(), 1);
}

TEST_F(SavingWhilePlayingTest, SentAwayTheGameIsSavedAtOnceAndOnceOnly) {
    Deal(3);
    Seconds(4);
    Draw();
    engine::Log::ClearCaptured();
    // Losing the focus, minimising and going to the background come in one frame.
    GameResume::SaveNow();
    GameResume::SaveNow();
    EXPECT_EQ(Saves(), 1);
    EXPECT_EQ(SavedSteps(), 1);
    Seconds(GameResume::SAVE_LATEST + 1);
    EXPECT_EQ(Saves(), 1) << "the pending save was done by then";
}

}  // namespace
}  // namespace savetest
