// The keyboard through the same keys a player presses: shortcuts press the buttons a
// player would (and nothing when a panel covers them), the focus carries cards by the rule
// of the drop, the buttons of a panel are reached with Tab and Enter, and a dragged card
// lights the pile it would land on, only where the rule lets it land.
#include <string>

#include <gtest/gtest.h>

#include "engine/Graphics.h"
#include "engine/Scene.h"
#include "support/DriverFixture.h"
#include "table/Card.h"
#include "table/CardNames.h"
#include "table/CardsStack.h"
#include "table/TableFocus.h"
#include "ui/Keyboard.h"
#include "ui/UI.h"

namespace {

class KeyboardTest : public DriverFixture {
protected:
    void SetUp() override {
        DriverFixture::SetUp();
        Play("option draw3 off\ndeal random 0\nwait 2\n");
    }
    void Play(const std::string& script) {
        std::string printed;
        ASSERT_EQ(Run(script, printed), 0) << printed;
    }
    engine::Json Dump() { return driver->Dump(); }
    std::string Top(const engine::Json& d, int column) {
        const auto& pile = d["piles"]["tableau"][std::size_t(column)];
        return pile.empty() ? "" : pile.back()["card"].get<std::string>();
    }
    bool Lit(const char* name) {
        engine::SceneObject* o = app->GetScene().Find("Canvas")->FindDeep(name);
        return o && o->ActiveInHierarchy();
    }
    // In the deal of seed 0 the Six of Diamonds lies alone on the first column and the
    // Seven of Clubs tops the sixth; the stock's first card is the Eight of Clubs.
    static constexpr const char* TO_FIRST_COLUMN =
        "key down\nkey down\n"  // shown on the stock, then below it
        "key left\nkey left\nkey left\nkey left\nkey left\nkey left\n";
};

TEST_F(KeyboardTest, ShortcutsPressTheButtonsAPlayerWould) {
    Play("key space\nwait 0.5\n");
    EXPECT_EQ(Dump()["piles"]["waste"].size(), 1u) << "Space draws";
    Play("key ctrl+z\nwait 0.5\n");
    EXPECT_EQ(Dump()["piles"]["waste"].size(), 0u) << "Ctrl+Z undoes";
    Play("key space\nwait 0.5\nkey backspace\nwait 0.5\n");
    EXPECT_EQ(Dump()["piles"]["waste"].size(), 0u) << "Backspace undoes";
    Play("key h\nwait 0.2\n");
    EXPECT_TRUE(Dump()["hintShadow"].get<bool>()) << "H shows the hint";
    Play("key f1\n");
    EXPECT_EQ(UI::menuCurrent, UI::Menu::Info) << "F1 opens the help";
    // Under a panel the table's shortcuts do nothing: their buttons cannot be pressed.
    const int steps = Dump()["steps"].get<int>();
    Play("key ctrl+z\nkey space\nkey h\nwait 0.5\n");
    EXPECT_EQ(Dump()["steps"].get<int>(), steps);
    EXPECT_EQ(Dump()["piles"]["waste"].size(), 0u);
    Play("key back\nkey back\n");
    ASSERT_EQ(UI::menuCurrent, UI::Menu::Game);
    Play("key f2\nwait 2\n");
    EXPECT_EQ(Dump()["steps"].get<int>(), 0) << "F2 deals a new game";
    EXPECT_EQ(Dump()["piles"]["stock"].size(), 24u);
}

TEST_F(KeyboardTest, TheFocusCarriesACardAndTheRuleDecidesWhereItGoes) {
    Play(std::string(TO_FIRST_COLUMN) + "key enter\n");
    TableFocus* focus = TableFocus::Instance();
    ASSERT_NE(focus, nullptr);
    ASSERT_NE(focus->Held(), nullptr);
    EXPECT_EQ(CardNames::Name(focus->Held()->cardData), "6D");
    EXPECT_TRUE(Lit("HeldRing"));
    // Onto the Nine of Spades the rule says no: the card stays and is no longer in hand.
    Play("key right\nkey enter\nwait 0.5\n");
    EXPECT_EQ(Top(Dump(), 0), "6D");
    EXPECT_EQ(focus->Held(), nullptr);
    EXPECT_EQ(Dump()["steps"].get<int>(), 0);
    // Onto the Seven of Clubs it goes, as a drag would take it.
    Play("key left\nkey enter\nkey right\nkey right\nkey right\nkey right\nkey right\nkey enter\nwait 0.5\n");
    engine::Json d = Dump();
    EXPECT_EQ(Top(d, 5), "6D");
    EXPECT_EQ(Top(d, 0), "");
    EXPECT_EQ(d["steps"].get<int>(), 1);
    EXPECT_TRUE(Lit("FocusRing"));
}

TEST_F(KeyboardTest, PickingUpAndPuttingDownOnTheSameCardIsATap) {
    Play("key space\nwait 0.5\n");
    Play(std::string(TO_FIRST_COLUMN) + "key enter\nkey enter\nwait 0.5\n");
    engine::Json d = Dump();
    // The tap on the Six of Diamonds sends it onto the Seven of Clubs, as a tap does.
    EXPECT_EQ(Top(d, 5), "6D");
    EXPECT_EQ(d["steps"].get<int>(), 2);
}

TEST_F(KeyboardTest, TabAndEnterReachTheButtonsOfThePanelInFront) {
    Play("key back\n");
    ASSERT_EQ(UI::menuCurrent, UI::Menu::Main);
    Play("key tab\n");
    Keyboard* keyboard = app->GetScene().Find("Canvas")->GetComponent<Keyboard>();
    ASSERT_NE(keyboard, nullptr);
    ASSERT_TRUE(keyboard->buttons.Shown());
    EXPECT_TRUE(Lit("ButtonFocusRing"));
    // Every button in focus is one the menu shows; Tab goes through all of them and back.
    std::vector<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        std::string name = keyboard->buttons.Focused()->Object()->Name();
        if (!seen.empty() && name == seen.front()) break;
        seen.push_back(name);
        Play("key tab\n");
    }
    EXPECT_GE(seen.size(), 5u);
    for (const std::string& name : seen)
        EXPECT_NE(name, "UndoButton") << "the table's bar lies under the menu";
    // To the options with the arrows and Enter.
    for (int i = 0; i < 20 && keyboard->buttons.Focused()->Object()->Name() != "MenuOptionsButton"; ++i)
        Play("key tab\n");
    Play("key enter\n");
    EXPECT_EQ(UI::menuCurrent, UI::Menu::Settings);
    EXPECT_NE(keyboard->buttons.Focused()->Object()->Name(), "MenuOptionsButton")
        << "the focus moved into the panel";
}

TEST_F(KeyboardTest, ADraggedCardLightsOnlyThePileItWouldLandOn) {
    Play("hold 6D t5\nframes 2\n");
    EXPECT_TRUE(Lit("DropLight")) << "the Seven of Clubs takes the Six of Diamonds";
    Play("release\nwait 0.5\n");
    EXPECT_FALSE(Lit("DropLight"));
    Play("undo\nwait 0.5\nhold 6D t1\nframes 2\n");
    EXPECT_FALSE(Lit("DropLight")) << "on the Nine of Spades it would slide back";
    Play("release\nwait 0.5\n");
    EXPECT_EQ(Top(Dump(), 0), "6D");
}

}  // namespace
