// The menus: which panels show after each ShowMenu, the back key, what a panel fills in
// when it opens, and every panel reached and left through its own buttons.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "flow/Game.h"
#include "flow/GameLogic.h"
#include "fx/MusicManager.h"
#include "storage/Files.h"
#include "storage/GameData.h"
#include "storage/StatisticSave.h"
#include "storage/TrophySave.h"
#include "table/CardsStack.h"
#include "ui/StatisticPanel.h"
#include "ui/TrophyPanel.h"
#include "ui/UI.h"
#include "ui/Winning.h"

namespace uitest {
namespace {

using Menu = UI::Menu;
using Names = std::vector<std::string>;

struct MenuCase {
    Menu menu;
    Names panels;  // active afterwards, in menu order
};

class UiShowMenuTest : public UiFixture, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(UiShowMenuTest, ShowsItsPanelAloneOrOverTheTableAndHidesTheResult) {
    // The result pop-up is put up first, so the last check shows that ShowMenu took it down and
    // not that it was never there.
    UI::BlockScreenForWin();
    ASSERT_TRUE(UI::Instance()->finishPopUp->ActiveSelf());
    UI::ShowMenu(GetParam().menu);
    // ActivePanels lists the names in menu order, so the expected lists must be written in that
    // order too: Main before Game, Game before Settings.
    EXPECT_EQ(ActivePanels(), GetParam().panels);
    EXPECT_EQ(UI::menuCurrent, GetParam().menu);
    EXPECT_FALSE(UI::Instance()->finishPopUp->ActiveSelf());
}

// The names from MenuName become part of the test names, so each case needs a different menu, and
// the name may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Menus, UiShowMenuTest,
    ::testing::Values(MenuCase{Menu::Main, {"Main", "Game"}}, MenuCase{Menu::Game, {"Game"}},
                      MenuCase{Menu::Settings, {"Game", "Settings"}}, MenuCase{Menu::ShopMenu, {"ShopMenu"}},
                      MenuCase{Menu::Winning, {"Winning"}}, MenuCase{Menu::Info, {"Info"}},
                      MenuCase{Menu::InfoPage, {"InfoPage"}}, MenuCase{Menu::Trophy, {"Trophy"}},
                      MenuCase{Menu::Statistic, {"Statistic"}}),
    [](const auto& info) { return UiFixture::MenuName(info.param.menu); });

struct BackCase {
    Menu from;
    Menu to;
};

class UiBackKeyTest : public UiFixture, public ::testing::WithParamInterface<BackCase> {};

TEST_P(UiBackKeyTest, ReturnsToTheTableFromTheMenuAndWinningElseOpensTheMenu) {
    UI::ShowMenu(GetParam().from);
    Back();
    EXPECT_EQ(UI::menuCurrent, GetParam().to);
    // The expected panels follow from the target alone, and anything other than Main is taken to
    // be the table. A case that ends on another panel would need a list of its own.
    EXPECT_EQ(ActivePanels(), (GetParam().to == Menu::Main ? Names{"Main", "Game"} : Names{"Game"}));
}

INSTANTIATE_TEST_SUITE_P(
    Menus, UiBackKeyTest,
    ::testing::Values(BackCase{Menu::Game, Menu::Main}, BackCase{Menu::Main, Menu::Game},
                      BackCase{Menu::Winning, Menu::Game}, BackCase{Menu::Settings, Menu::Main},
                      BackCase{Menu::ShopMenu, Menu::Main}, BackCase{Menu::Info, Menu::Main},
                      BackCase{Menu::InfoPage, Menu::Main}, BackCase{Menu::Trophy, Menu::Main},
                      BackCase{Menu::Statistic, Menu::Main}, BackCase{Menu::DailyBonus, Menu::Main}),
    [](const auto& info) { return UiFixture::MenuName(info.param.from); });

class UiMenuTest : public UiFixture {};

TEST_F(UiMenuTest, BackKeyOnTheShopsListOpensTheMenu) {
    // Only the current menu is set and no panel is opened, so the back key has to decide by this
    // value.
    UI::menuCurrent = Menu::Shop;
    Back();
    EXPECT_EQ(UI::menuCurrent, Menu::Main);
}

TEST_F(UiMenuTest, OpeningAPanelFillsItFromWhatIsStored) {
    UI::ShowMenu(Menu::Winning);
    Winning* winning = Winning::Instance();
    ASSERT_NE(winning, nullptr);
    // The test has stored nothing yet and its folder is fresh, so 70 and 30 are the values that
    // hold without a saved choice.
    EXPECT_EQ(winning->winningText->GetText(), "70");
    EXPECT_EQ(winning->complexityText->GetText(), "30");
    EXPECT_FLOAT_EQ(winning->winningSlider->Value(), 70);
    EXPECT_FLOAT_EQ(winning->ComplexitySlider->Value(), 30);

    // The loss is saved before the panel is shown, because opening is what fills the rows. It
    // counts under draw one only, and the same row for draw three stays at 0.
    StatisticSave::SaveLose(Game::Instance()->Result());
    UI::ShowMenu(Menu::Statistic);
    StatisticPanel* statistic = StatisticPanel::Instance();
    ASSERT_EQ(statistic->Draw1.size(), 12u);
    EXPECT_EQ(statistic->Draw1[1]->GetText(), "1");  // LostGame of a draw-one game
    EXPECT_EQ(statistic->Draw3[1]->GetText(), "0");

    // With a single score stored, the first row shows 150 and the second stays empty.
    TrophySave::SaveNewScore(150);
    UI::ShowMenu(Menu::Trophy);
    TrophyPanel* trophy = TrophyPanel::Instance();
    ASSERT_EQ(trophy->textScore.size(), 10u);
    EXPECT_EQ(trophy->textScore[0]->GetText(), "150");
    EXPECT_EQ(trophy->textScore[1]->GetText(), "");
    EXPECT_FALSE(trophy->buttonsTopScore->ActiveSelf());
    // The press swaps the two button groups and refills the same rows from the other list. That
    // list has no entry yet, so the first row turns from 150 to empty.
    Press("TopStepsButton");
    EXPECT_TRUE(trophy->buttonsTopScore->ActiveSelf());
    EXPECT_FALSE(trophy->buttonsTopSteps->ActiveSelf());
    EXPECT_EQ(trophy->textScore[0]->GetText(), "");
}

TEST_F(UiMenuTest, EveryStatisticsRowFitsItsText) {
    // The longest values a record can hold: times of seven digits, counts of ten.
    StatisticData longest{2147483647, 2147483647, 1234.567f,   98765.43f,   2.815127f,  1234567.f,
                          2147483647, 2147483647, -2147483647, -2147483647, 2147483647, 2147483647};
    StatisticInfo info{longest, longest, 2147483647, 71582788};
    // The record is written straight to storage, since no played game would reach such values.
    // Both draw modes get the same extremes, so the two columns are tested at full length side by
    // side.
    Files::SaveParam(Files::Param::Statistic, StatisticSave::Serialize(info));
    UI::ShowMenu(Menu::Statistic);
    Frames(1);
    std::vector<engine::Text*> texts;
    // A plain lambda cannot call itself by name, so a std::function captured by reference carries
    // the recursion.
    std::function<void(engine::SceneObject*)> collect = [&](engine::SceneObject* o) {
        if (auto* text = o->GetComponent<engine::Text>()) texts.push_back(text);
        for (engine::SceneObject* child : o->Children()) collect(child);
    };
    collect(StatisticPanel::Instance()->Object());
    int checked = 0;
    for (engine::Text* text : texts) {
        // The width is measured at the text's present font size, so a panel that shrinks a long
        // value to fit passes.
        const engine::Vec2 size = engine::MeasureText(text->GetText(), int(text->FontSize()), text->Bold());
        // Values keep a margin, so that two long ones side by side stay apart.
        const bool value = text->Object()->Name() != "Label";
        // A value gives up the margin on both sides of its box, while a label may use the full
        // width.
        const float room = text->Object()->Size().x - (value ? 2 * StatisticPanel::VALUE_MARGIN : 0);
        EXPECT_LE(size.x, room) << text->Object()->Name() << " \"" << text->GetText() << "\"";
        ++checked;
    }
    // Guards against a walk that finds nothing, which would pass the loop unchecked: 12 * 3 is 36,
    // so at least 37 texts must have been measured.
    EXPECT_GT(checked, 12 * 3);
    // A short value gets the full size back.
    Files::SaveParam(Files::Param::Statistic, StatisticSave::Serialize(StatisticInfo{}));
    // Refills the open panel directly. Row 0 held a ten-digit count before, so a size reduced for
    // it and never restored would show here.
    StatisticPanel::Instance()->SetStatistic();
    EXPECT_EQ(StatisticPanel::Instance()->Draw1[0]->FontSize(), 36);
}

struct RouteCase {
    const char* openButton;  // on the main menu
    Menu panel;
    const char* backButton;   // returns to the main menu
    const char* closeButton;  // returns to the table
};

class UiMenuRouteTest : public UiFixture, public ::testing::WithParamInterface<RouteCase> {};

// The panel is opened twice because each of its two buttons leaves it: the first round ends on the
// main menu, the second on the table. Press also fails when a button is covered, so the route is
// one a finger could take.
TEST_P(UiMenuRouteTest, EveryPanelOpensFromTheMenuAndLeavesByItsOwnButtons) {
    const RouteCase& route = GetParam();
    Press("MenuButton");
    ASSERT_EQ(UI::menuCurrent, Menu::Main);
    Press(route.openButton);
    EXPECT_EQ(UI::menuCurrent, route.panel);
    Press(route.backButton);
    EXPECT_EQ(UI::menuCurrent, Menu::Main);
    Press(route.openButton);
    Press(route.closeButton);
    EXPECT_EQ(UI::menuCurrent, Menu::Game);
    EXPECT_EQ(ActivePanels(), Names{"Game"});
}

INSTANTIATE_TEST_SUITE_P(
    Panels, UiMenuRouteTest,
    ::testing::Values(
        RouteCase{"MenuOptionsButton", Menu::Settings, "SettingsBackButton", "SettingsCloseButton"},
        RouteCase{"MenuWinningButton", Menu::Winning, "WinningBackButton", "WinningCloseButton"},
        RouteCase{"MenuTopTenButton", Menu::Trophy, "TrophyBackButton", "TrophyCloseButton"},
        RouteCase{"MenuStatisticsButton", Menu::Statistic, "StatisticBackButton", "StatisticCloseButton"},
        RouteCase{"MenuHelpButton", Menu::Info, "InfoBackButton", "InfoCloseButton"},
        RouteCase{"MenuShopButton", Menu::ShopMenu, "ShopMenuBackButton", "ShopMenuCloseButton"}),
    [](const auto& info) { return UiFixture::MenuName(info.param.panel); });

TEST_F(UiMenuTest, TheMenuDealsReplaysAndSwitchesTheSound) {
    Deal(4);
    Press("MenuButton");
    Press("MenuSoundButton");
    ASSERT_NE(MusicManager::Instance(), nullptr);
    EXPECT_FALSE(MusicManager::Instance()->isSoundEnabled);
    // The sound button leaves the menu open, so its label can be read here and the replay button
    // pressed next without opening the menu again.
    engine::SceneObject* label = scene.Find("MenuSoundButton")->Find("Label");
    EXPECT_EQ(label->GetComponent<engine::Text>()->GetText(), "Sound Off");

    // Taken after the deal and before the replay: the replay must keep this seed, and the new game
    // must change it.
    int seed = GameLogic::gameSeed;
    Press("MenuReplayButton");
    EXPECT_EQ(UI::menuCurrent, Menu::Game);
    EXPECT_EQ(GameLogic::gameSeed, seed);
    EXPECT_NE(Game::state, Game::State::Empty);

    Press("MenuButton");
    Press("MenuNewGameButton");
    EXPECT_EQ(UI::menuCurrent, Menu::Game);
    EXPECT_NE(Game::state, Game::State::Empty);
    EXPECT_NE(GameLogic::gameSeed, seed);
}

TEST_F(UiMenuTest, WinningDealConfirmStoresTheSlidersAndDealsANewGame) {
    Press("MenuButton");
    Press("MenuWinningButton");
    Winning* winning = Winning::Instance();
    // The text follows the slider at once, without a frame in between. The fraction is cut off and
    // not rounded, so 55.9 shows and is stored as 55, not 56.
    winning->winningSlider->SetValue(55.9f);
    EXPECT_EQ(winning->winningText->GetText(), "55");
    Press("WinningConfirmButton");
    EXPECT_EQ(UI::menuCurrent, Menu::Game);
    EXPECT_EQ(GameData::Instance()->WinningDeal(), 55);
    // The other slider was not touched and keeps its 30, so the two values need not add up to 100.
    EXPECT_EQ(GameData::Instance()->Complexity(), 30);
    EXPECT_NE(Game::state, Game::State::Empty);
}

// Unlike the search behind Press, this walk does not ask whether an object is active, so the
// buttons of closed panels are collected as well.
void CollectButtons(engine::SceneObject* o, std::vector<std::string>& names) {
    // A pile that takes taps (the stock) is reached by its own command, not by name.
    if (o->GetComponent<engine::Button>() && !o->GetComponent<CardsStack>()) names.push_back(o->Name());
    for (engine::SceneObject* child : o->Children()) CollectButtons(child, names);
}

// Press takes the first active button with a given name, so a name used twice could send a script
// to the wrong one.
TEST_F(UiMenuTest, EveryButtonIsNamedForScriptsAndNoNameIsTakenTwice) {
    std::vector<std::string> names;
    CollectButtons(scene.Root(), names);
    EXPECT_GT(names.size(), 40u);
    std::set<std::string> seen;
    for (const std::string& name : names) {
        // The length test comes first so that size minus 6 cannot wrap below zero. It also refuses
        // the bare name "Button", which has exactly 6 letters.
        EXPECT_TRUE(name.size() > 6 && name.compare(name.size() - 6, 6, "Button") == 0) << name;
        EXPECT_TRUE(seen.insert(name).second) << name << " is taken twice";
    }
}

}  // namespace
}  // namespace uitest
