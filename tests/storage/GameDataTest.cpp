// The player's data: the coin balance at start-up, the restore of options and player data
// while a saved game resumes, and the winning-deal screen.
#include <cmath>

#include <gtest/gtest.h>

#include "flow/GameLogic.h"
#include "storage/Files.h"
#include "storage/GameData.h"
#include "table/ClosedStack.h"
#include "table/FinalStack.h"
#include "table/OpenedStack.h"
#include "tests/storage/SaveFixture.h"
#include "ui/Settings.h"
#include "ui/UI.h"
#include "ui/Winning.h"

namespace savetest {
namespace {

using GameDataTest = SaveFixture;

std::string Line(const std::string& file, int n) {
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) {
        start = file.find('\n', start);
        if (start == std::string::npos) return "<none>";
        ++start;
    }
    std::size_t end = file.find('\n', start);
    return end == std::string::npos ? "<none>" : file.substr(start, end - start);
}

TEST_F(GameDataTest, TheCoinBalanceAtStartUp) {
    struct Case {
        const char* file;  // the parameter file before the start
        int coins;
        const char* warning;  // "" for none
    };
    const std::vector<Case> cases = {
        {"", 450, "Coins   is not exist in the file!"},
        {"\n", 450, ""},
        {"120\n1\n", 120, ""},
        {" 75 \r\n", 75, ""},
        {"-5\n", 0, ""},
        {"abc\n", 450, "Coins is not a whole number: \"abc\": the balance starts again from 450"},
        {"99999999999\n", 450,
         "Coins is not a whole number: \"99999999999\": the balance starts again from 450"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteText("/vardune.txt", c.file);
        engine::Log::ClearCaptured();
        Restart();
        EXPECT_EQ(GameData::Coins(), c.coins);
        EXPECT_EQ(GameData::Instance()->coinsOutputs.at(0)->GetText(), std::to_string(c.coins));
        EXPECT_EQ(Line(FileText("/vardune.txt"), 0), std::to_string(c.coins));
        if (*c.warning) {
            EXPECT_EQ(LogCount(c.warning), 1);
        }
    }
    // The rest of the file is kept as it was.
    WriteText("/vardune.txt", "abc\n1\n0\n");
    Restart();
    EXPECT_EQ(FileText("/vardune.txt"), "450\n1\n0\n");
}

TEST_F(GameDataTest, WritingTheBalanceClampsStoresAndShowsIt) {
    GameData::SetCoins(-10);
    EXPECT_EQ(GameData::Coins(), 0);
    EXPECT_EQ(Files::ReadParam(Files::Param::Coins), "0");
    GameData::SetCoins(1234);
    EXPECT_EQ(GameData::Instance()->coinsOutputs.at(0)->GetText(), "1234");
    EXPECT_EQ(Files::ReadParam(Files::Param::Coins), "1234");
}

TEST_F(GameDataTest, WithNothingStoredTheResumeSetsTheDefaults) {
    engine::Log::ClearCaptured();
    GameData::LoadGameData();
    GameData* data = GameData::Instance();
    EXPECT_EQ(data->WinningDeal(), 70);
    EXPECT_EQ(data->Complexity(), 30);
    EXPECT_EQ(LogCount("WinningDeal has been changed from 0 to 70"), 1);
    EXPECT_EQ(LogCount("Complexity has been changed from 0 to 30"), 1);
    EXPECT_EQ(LogCount("70"), 1);
    EXPECT_EQ(LogCount("30"), 1);
    EXPECT_EQ(LogCount("False"), 1);  // the left-hand flag, logged when nothing is stored
    EXPECT_EQ(LogCount("sdsdsdsd"), 1);
    EXPECT_TRUE(Settings::DrawThreeOption());
    EXPECT_TRUE(Settings::VegasOption());
    EXPECT_TRUE(game->IsVegasModeGame());
    EXPECT_FALSE(game->IsLeftHandMode());
    EXPECT_FALSE(data->scoreBest || data->stepsBest || data->timeBest);
    EXPECT_GE(GameLogic::gameSeed, 0);
    // Neither default is written; the options' setters store only the options.
    EXPECT_EQ(Files::ReadParam(Files::Param::WinningDeal), "");
    EXPECT_EQ(Files::ReadParam(Files::Param::Complexity), "");
    EXPECT_EQ(LogCount("LoadGameData End"), 1);
}

TEST_F(GameDataTest, TheDrawAndVegasOptionsComeBackAsStored) {
    struct Case {
        const char* drawThree;
        const char* vegas;
        bool drawOption, drawGame, vegasOn;
    };
    // An empty draw value switches the option on and leaves the game's own mode (false here).
    const std::vector<Case> cases = {
        {"0", "0", false, false, false},   {"1", "1", true, true, true}, {"", "", true, false, true},
        {"yes", "x", false, false, false}, {"1", "", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.drawThree) + "/" + c.vegas);
        game->isDrawThreeGame = false;
        Files::SaveParam(Files::Param::IsDrawThree, c.drawThree);
        Files::SaveParam(Files::Param::IsVegasMode, c.vegas);
        GameData::LoadGameData();
        EXPECT_EQ(Settings::DrawThreeOption(), c.drawOption);
        EXPECT_EQ(game->isDrawThreeGame, c.drawGame);
        EXPECT_EQ(Settings::VegasOption(), c.vegasOn);
        EXPECT_EQ(game->IsVegasModeGame(), c.vegasOn);
        EXPECT_EQ(Files::ReadParam(Files::Param::IsVegasMode),
                  c.vegasOn ? "1" : "0");  // the setter stores it
    }
}

TEST_F(GameDataTest, TheStoredValuesAndBestsComeBack) {
    Files::SaveParam(Files::Param::WinningDeal, 55);
    Files::SaveParam(Files::Param::Complexity, 12);
    Files::SaveParam(Files::Param::GameSeed, "123456789");
    Files::SaveParam(Files::Param::ScoreBest, "170");
    Files::SaveParam(Files::Param::StepsBest, "30");
    Files::SaveParam(Files::Param::TimeBest, "95.5");
    engine::Log::ClearCaptured();
    GameData::LoadGameData();
    GameData* data = GameData::Instance();
    EXPECT_EQ(data->WinningDeal(), 55);
    EXPECT_EQ(data->Complexity(), 12);
    EXPECT_EQ(GameLogic::gameSeed, 123456789);
    EXPECT_EQ(data->scoreBest, 170);
    EXPECT_EQ(data->stepsBest, 30);
    EXPECT_EQ(data->timeBest, 95.5f);
    EXPECT_EQ(LogCount("170"), 1);
    EXPECT_EQ(LogCount("55"), 1);
}

// A value that is no number no longer ends the restore (and with it the resume of an
// intact game): it takes its default, with a warning naming it.
TEST_F(GameDataTest, AValueThatIsNoNumberTakesItsDefaultAndTheRestoreGoesOn) {
    const std::vector<std::pair<Files::Param, std::string>> cases = {
        {Files::Param::WinningDeal, "WinningDeal is not a whole number: \"7o\": the default is used"},
        {Files::Param::GameSeed, "GameSeed is not a whole number: \"7o\": the default is used"},
        {Files::Param::TimeBest, "TimeBest is not a number: \"7o\": the default is used"},
    };
    for (const auto& [param, warning] : cases) {
        SCOPED_TRACE(warning);
        Files::SaveParam(param, "7o");
        engine::Log::ClearCaptured();
        EXPECT_NO_THROW(GameData::LoadGameData());
        EXPECT_EQ(LogCount(warning), 1);
        EXPECT_EQ(LogCount("LoadGameData End"), 1);
        Files::SaveParam(param, "");
    }
    EXPECT_EQ(GameData::Instance()->WinningDeal(), GameData::DEFAULT_WINNING_DEAL);
    EXPECT_FALSE(GameData::Instance()->timeBest);
}

std::vector<engine::Vec2> PilePositions() {
    std::vector<engine::Vec2> at;
    for (CardsStack* pile : SaveFixture::Piles()) at.push_back(pile->Object()->AnchoredPosition());
    return at;
}

TEST_F(GameDataTest, LeftHandModeMirrorsThePilesOnce) {
    const std::vector<engine::Vec2> right = PilePositions();
    Files::SaveParam(Files::Param::IsLeftHandMode, true);
    GameData::LoadGameData();
    EXPECT_TRUE(game->IsLeftHandMode());
    std::vector<engine::Vec2> left = PilePositions();
    for (std::size_t k = 0; k < right.size(); ++k)
        EXPECT_EQ(left[k], engine::Vec2(-right[k].x, right[k].y)) << k;
    // A second restore in the same run finds the table already mirrored.
    GameData::LoadGameData();
    EXPECT_EQ(PilePositions(), left);
    // "0" is not "1" and does nothing, empty switches back and the piles follow.
    Files::SaveParam(Files::Param::IsLeftHandMode, false);
    GameData::LoadGameData();
    EXPECT_TRUE(game->IsLeftHandMode());
    Files::SaveParam(Files::Param::IsLeftHandMode, "");
    GameData::LoadGameData();
    EXPECT_FALSE(game->IsLeftHandMode());
    EXPECT_EQ(PilePositions(), right);
}

TEST_F(GameDataTest, WhatThePlayerChoseAndWonComesBackAtEveryStart) {
    // A start without a saved game (the last one was won): nothing is resumed, yet the first
    // game must be dealt as chosen and the next win compared with the real bests.
    const std::vector<engine::Vec2> right = PilePositions();
    Files::SaveParam(Files::Param::IsDrawThree, false);
    Files::SaveParam(Files::Param::IsVegasMode, true);
    Files::SaveParam(Files::Param::IsLeftHandMode, true);
    Files::SaveParam(Files::Param::WinningDeal, 40);
    Files::SaveParam(Files::Param::Complexity, 12);
    Files::SaveParam(Files::Param::ScoreBest, "89");
    Files::SaveParam(Files::Param::StepsBest, "120");
    Files::SaveParam(Files::Param::TimeBest, "48.13");
    const std::string file = FileText("/vardune.txt");
    engine::Log::ClearCaptured();
    Restart();
    GameData* data = GameData::Instance();
    EXPECT_FALSE(Settings::DrawThreeOption());
    EXPECT_EQ(Settings::Instance()->isDrawThreeText->GetText(), "Draw 3 Off");
    EXPECT_TRUE(Settings::VegasOption());
    EXPECT_TRUE(game->IsLeftHandMode());
    const std::vector<engine::Vec2> left = PilePositions();
    for (std::size_t k = 0; k < right.size(); ++k) EXPECT_EQ(left[k], engine::Vec2(-right[k].x, right[k].y)) << k;
    EXPECT_EQ(data->WinningDeal(), 40);
    EXPECT_EQ(data->Complexity(), 12);
    EXPECT_EQ(data->scoreBest, 89);
    EXPECT_EQ(data->stepsBest, 120);
    EXPECT_EQ(data->timeBest, 48.13f);
    // Read, not restored as a resume restores: none of its lines, nothing written back.
    EXPECT_EQ(LogCount("LoadGameData Start"), 0);
    EXPECT_EQ(LogCount("Saving param   IsDrawThree"), 0);
    EXPECT_EQ(FileText("/vardune.txt"), file);
    // The first game plays by the options.
    game->NewGame();
    Seconds(2);
    EXPECT_FALSE(game->isDrawThreeGame);
    EXPECT_TRUE(game->IsVegasModeGame());

    // A first run keeps what a first run starts with, and a damaged line costs only itself.
    WriteText("/vardune.txt", std::string(7, '\n') + "high\n\n12.5\n");
    Restart();
    data = GameData::Instance();
    EXPECT_TRUE(Settings::DrawThreeOption());
    EXPECT_FALSE(Settings::VegasOption());
    EXPECT_FALSE(game->IsLeftHandMode());
    EXPECT_EQ(data->WinningDeal(), 0);
    EXPECT_FALSE(data->scoreBest || data->stepsBest);
    EXPECT_EQ(data->timeBest, 12.5f);
    EXPECT_EQ(LogCount("ScoreBest is not a whole number: \"high\": the default is used"), 1);
}

TEST_F(GameDataTest, AFailedMirroringIsLoggedAndTheRestoreGoesOn) {
    const engine::Vec2 column = CardsStack::Instance[0]->Object()->AnchoredPosition();
    scene->Destroy(FinalStack::Instance[2]->Object());
    Files::SaveParam(Files::Param::IsLeftHandMode, true);
    Files::SaveParam(Files::Param::WinningDeal, 40);
    engine::Log::ClearCaptured();
    GameData::LoadGameData();
    EXPECT_EQ(LogCount("Error during SwitchHandMode at the start: the table has no foundation 2"), 1);
    EXPECT_EQ(CardsStack::Instance[0]->Object()->AnchoredPosition(), column);  // nothing half mirrored
    EXPECT_EQ(GameData::Instance()->WinningDeal(), 40);
    EXPECT_EQ(LogCount("LoadGameData End"), 1);
}

TEST_F(GameDataTest, StoredFloatsHaveSevenSignificantDigitsAndNoExponent) {
    struct Case {
        float value;
        const char* text;
    };
    for (Case c : {Case{0.f, "0"}, Case{95.f, "95"}, Case{75.9f, "75.9"}, Case{-0.5f, "-0.5"},
                   Case{1.6000001f, "1.6"}, Case{0.80221283f, "0.8022128"}, Case{2.8151271f, "2.815127"},
                   Case{100.016663f, "100.0167"}, Case{1.f / 3, "0.3333333"}, Case{7200.5f, "7200.5"},
                   Case{1000000.f, "1000000"}, Case{12345678.f, "12345680"}, Case{1e-7f, "0.0000001"}}) {
        const std::string text = GameData::FloatText(c.value);
        EXPECT_EQ(text, c.text) << c.value;
        // Read back, the number is the value to within its seventh digit.
        EXPECT_NEAR(GameData::ParseStoredFloat(text, "x"), c.value, std::fabs(c.value) * 5e-7f) << text;
    }
    EXPECT_EQ(GameData::ParseStoredFloat("1.234568E+07", "x"), 1.234568e7f);  // other writers' exponent form
}

// The winning-deal screen, with sliders from 0 to 100 as its panel sets them up.
class WinningTest : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        // The scene's own screen when it has one; its logic gets widgets of the test's own,
        // whose ranges and steps are known here.
        winning = Winning::Instance();
        if (!winning) winning = scene->CreateObject("Winning")->AddComponent<Winning>();
        winning->winningSlider = Slider("WinningSlider");
        winning->ComplexitySlider = Slider("ComplexitySlider");
        winning->winningText = scene->CreateObject("WinningText")->AddComponent<engine::Text>();
        winning->complexityText = scene->CreateObject("ComplexityText")->AddComponent<engine::Text>();
    }
    engine::Slider* Slider(const std::string& name) {
        engine::Slider* slider = scene->CreateObject(name)->AddComponent<engine::Slider>();
        slider->minValue = 0;
        slider->maxValue = 100;
        return slider;
    }
    Winning* winning = nullptr;
};

TEST_F(WinningTest, BeforeAnyConfirmationTheScreenOffersSeventyAndThirty) {
    winning->WinningDealShow();
    EXPECT_EQ(winning->winningSlider->Value(), 70);
    EXPECT_EQ(winning->ComplexitySlider->Value(), 30);
    EXPECT_EQ(winning->winningText->GetText(), "70");
    EXPECT_EQ(winning->complexityText->GetText(), "30");
    EXPECT_EQ(GameData::Instance()->WinningDeal(), 0);  // not the player's until confirmed
    EXPECT_EQ(GameData::Instance()->Complexity(), 0);
}

TEST_F(WinningTest, SetValuesAreShownEvenWhenOneIsZero) {
    GameData::Instance()->SetWinningDeal(0);
    GameData::Instance()->SetComplexity(45);
    winning->WinningDealShow();
    EXPECT_EQ(winning->winningText->GetText(), "0");
    EXPECT_EQ(winning->complexityText->GetText(), "45");
    EXPECT_EQ(winning->ComplexitySlider->Value(), 45);
}

TEST_F(WinningTest, SliderValuesAreWholeNumbersTruncatedAndConfirmingStartsANewGame) {
    Deal(3);
    winning->WinningDealShow();
    winning->winningSlider->SetValue(69.9f);
    winning->WinningDealChanged();
    winning->ComplexitySlider->SetValue(30.7f);
    winning->ComplexityChanged();
    EXPECT_EQ(winning->winningText->GetText(), "69");
    EXPECT_EQ(winning->complexityText->GetText(), "30");

    UI::ShowMenu(UI::Menu::Main);
    engine::Log::ClearCaptured();
    winning->WinningDealSaved();
    EXPECT_EQ(LogCount("WinningDeal has been changed from 0 to 69"), 1);
    EXPECT_EQ(LogCount("Complexity has been changed from 0 to 30"), 1);
    EXPECT_EQ(UI::menuCurrent, UI::Menu::Game);
    EXPECT_EQ(LogCount("StartGame"), 1);
    EXPECT_EQ(Game::state, Game::State::Start);
    EXPECT_EQ(Files::ReadParam(Files::Param::WinningDeal), "69");
    EXPECT_EQ(Files::ReadParam(Files::Param::Complexity), "30");
}

TEST_F(WinningTest, ConfirmingTheOfferStoresSeventyAndThirty) {
    winning->WinningDealShow();
    winning->WinningDealSaved();
    EXPECT_EQ(GameData::Instance()->WinningDeal(), 70);
    EXPECT_EQ(GameData::Instance()->Complexity(), 30);
    EXPECT_EQ(Files::ReadParam(Files::Param::WinningDeal), "70");
    EXPECT_EQ(Files::ReadParam(Files::Param::Complexity), "30");
}

}  // namespace
}  // namespace savetest
