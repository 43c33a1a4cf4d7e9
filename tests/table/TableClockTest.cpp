// The game clock and the time-attack countdown with their on-screen text.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "tests/table/TableFixture.h"
#include "ui/Settings.h"
#include "ui/UI.h"

namespace tabletest {
namespace {

using TableClockTest = TableFixture;

TEST_F(TableClockTest, ClockTextIsWholeMinutesAndTwoDigitSeconds) {
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{0, "0:00"},      {9.5f, "0:09"}, {59.99f, "0:59"}, {75.9f, "1:15"},
                 {125.7f, "2:05"}, {600, "10:00"}, {3600, "60:00"}};
    for (const auto& c : cases) {
        game->SetGameTime(c.seconds);
        EXPECT_EQ(game->timeText->GetText(), c.text) << c.seconds;
    }
}

TEST_F(TableClockTest, GameClockCountsFrameTimeFromTheDeal) {
    Deal(1);
    EXPECT_NEAR(game->GameTime(), 2.f, 0.05f);
    game->SetGameTime(74.5f);
    Seconds(1.5f);
    EXPECT_NEAR(game->GameTime(), 76.f, 0.02f);
    EXPECT_EQ(game->timeText->GetText(), "1:16");
    // A new game starts the clock again from zero.
    Deal(2);
    EXPECT_NEAR(game->GameTime(), 2.f, 0.05f);
}

// An idle window sleeps until something asks for a frame: each clock asks for one when its
// shown second changes, so that the text turns on time and no sooner.
TEST_F(TableClockTest, EachClockAsksForAFrameWhenItsShownSecondChanges) {
    Deal(1);
    game->SetGameTime(74.25f);
    Frames(1);
    EXPECT_NEAR(scene.WakeBy() - scene.Now(), 75.f - game->GameTime(), 0.001);

    game->forcedDeal = Game::DealKind::Random;
    game->StartGame(4, false, false, true);
    ASSERT_TRUE(Game::isTimeAttack);
    game->SetTimeAttackTime(30.6f);
    Frames(1);
    // The game clock runs beside the countdown; the earlier of the two wins.
    const double countdown = game->TimeAttackTime() - 30.f;
    const double clock = std::floor(game->GameTime()) + 1 - game->GameTime();
    EXPECT_NEAR(scene.WakeBy() - scene.Now(), std::min(countdown, clock), 0.001);
}

TEST_F(TableClockTest, TimeAttackShowsTheCountdownSoundsOnceUnderTenSecondsAndLosesAtZero) {
    Settings::Instance()->SetIsDrawThree(false);
    game->forcedDeal = Game::DealKind::Random;
    game->StartGame(4, false, false, true);
    ASSERT_TRUE(Game::isTimeAttack);
    // The countdown starts from 2:00; its first step runs as it starts, one frame's time.
    EXPECT_GT(game->TimeAttackTime(), 120.f - 1.01f * FRAME);
    EXPECT_LE(game->TimeAttackTime(), 120.f);
    Seconds(2.5f);
    // Only the countdown shows, though the game clock runs beside it.
    EXPECT_EQ(game->timeText->GetText(), "1:57");
    EXPECT_GT(game->GameTime(), 2.f);

    Forget();
    game->SetTimeAttackTime(10.03f);
    Frames(1);  // 10.013 s left
    EXPECT_EQ(SoundCount("CountdownSeconds10"), 0);
    Frames(1);  // 9.997 s left
    EXPECT_EQ(SoundCount("CountdownSeconds10"), 1);
    EXPECT_EQ(game->timeText->GetText(), "0:09");

    int frames = 0;
    while (Game::state != Game::State::Loss && frames < 700) {
        EXPECT_GT(game->TimeAttackTime(), -0.02f) << "still playing after the countdown ran out";
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(Game::state, Game::State::Loss);
    EXPECT_LE(game->TimeAttackTime(), 0.f);
    EXPECT_NEAR(float(frames) * FRAME, 10.f, 0.05f);
    EXPECT_EQ(SoundCount("CountdownSeconds10"), 1);
}

TEST_F(TableClockTest, ALostTimeAttackGameTakesNoMorePlay) {
    Settings::Instance()->SetIsDrawThree(false);
    game->forcedDeal = Game::DealKind::Random;
    game->StartGame(4, false, false, true);
    Seconds(2);
    TapStock();
    Settle();
    game->SetTimeAttackTime(0.1f);
    Seconds(0.5f);
    ASSERT_EQ(Game::state, Game::State::Loss);
    UI::HideFinishPopUp();  // the result's Close: the table shows again
    Forget();
    const int steps = Game::Steps();
    const std::size_t waste = Waste()->cards.size(), stock = Stock()->cards.size();

    // A tap on a face-up card, on the stock, on the empty stock's place, an undo, a hint.
    for (int column = 0; column < 7; ++column) Tap(Column(column)->GetLastCard());
    TapStock();
    Stock()->Clicked();
    Undo();
    game->Hint(false);
    game->Hint(true);
    Settle();
    EXPECT_EQ(LogCount("CardClicked"), 0);
    EXPECT_EQ(Game::Steps(), steps);
    EXPECT_EQ(Waste()->cards.size(), waste);
    EXPECT_EQ(Stock()->cards.size(), stock);
    EXPECT_FALSE(Game::hintShadow);
    EXPECT_EQ(game->Object()->Find("HintGhost"), nullptr);
    EXPECT_EQ(Game::state, Game::State::Loss);
}

TEST_F(TableClockTest, DailyChallengeIsNeverATimeAttackGame) {
    Settings::Instance()->SetIsDrawThree(false);
    Game::isTimeAttack = true;
    game->forcedDeal = Game::DealKind::Random;
    game->StartGame(20190307, true, true, true);
    EXPECT_FALSE(Game::isTimeAttack);
    EXPECT_TRUE(Game::IsDailyGame());
    Frames(3);
    EXPECT_EQ(game->timeText->GetText(), "0:00");
}

}  // namespace
}  // namespace tabletest
