// The generic pop-up: its parts, the one-button form, its buttons and its lifetime.
#include <algorithm>
#include <string>

#include "UiFixture.h"
#include "engine/Graphics.h"
#include "flow/Game.h"
#include "table/Card.h"
#include "table/CardsStack.h"
#include "tests/flow/EndTableFixture.h"
#include "ui/FinishPopUp.h"
#include "ui/Popup.h"

namespace uitest {
namespace {

class UiPopupTest : public UiFixture {
protected:
    // Counts of how often each button's callback has run. The callbacks hold a pointer to the
    // fixture, and the counts add up over all pop-ups a test creates.
    int left = 0, right = 0;
    // An empty right text asks for the one-button form, and a lifetime of 0 leaves the pop-up open
    // until a button is pressed.
    Popup* Create(const std::string& rightText, float lifetime) {
        return Popup::CreatePopup(
            "Please, connect to the Internet...", "Ok", [this] { ++left; }, rightText, [this] { ++right; },
            lifetime);
    }
    // Searches the tree by name, so it tells whether a pop-up's object is there without needing a
    // Popup pointer, which may no longer be valid after closing.
    bool Showing() const { return scene.Root()->FindDeep("PopupBackground") != nullptr; }
};

TEST_F(UiPopupTest, OneButtonFormCentresItsButtonAndPressingItClosesThePopUp) {
    Popup* popup = Create("", 0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Object()->Parent(), UI::Instance()->Object());
    // The pop-up has to be the last child, after the menus, for it to lie over them.
    EXPECT_EQ(popup->Object(), UI::Instance()->Object()->Children().back());
    EXPECT_EQ(popup->textMain->GetText(), "Please, connect to the Internet...");
    EXPECT_EQ(popup->textLeft->GetText(), "Ok");
    engine::SceneObject* leftButton = popup->panel->Find("LeftButton");
    // The height is noted before the frame in which the lone button is centred: only x may change,
    // to 0, while y stays.
    float y = leftButton->AnchoredPosition().y;
    Frames(1);
    EXPECT_EQ(popup->panel->Find("RightButton"), nullptr);
    EXPECT_EQ(leftButton->AnchoredPosition().x, 0);
    EXPECT_EQ(leftButton->AnchoredPosition().y, y);

    Press("LeftButton");
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 0);
    EXPECT_FALSE(Showing());
}

TEST_F(UiPopupTest, TwoButtonsEachRunTheirOwnCallbackOnce) {
    Popup* popup = Create("Later", 0);
    EXPECT_EQ(popup->textRight->GetText(), "Later");
    EXPECT_NE(popup->panel->Find("LeftButton")->AnchoredPosition().x, 0);
    Press("RightButton");
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 0);
    EXPECT_FALSE(Showing());
    // A second press in the same frame as the first must not run a callback again.
    popup = Create("Later", 0);
    // The presses are called directly, with no frame between them, because the pop-up must refuse
    // the second and third by itself. The counts go on from the first half: right stays at 1 and
    // left goes from 0 to 1.
    popup->PressLeft();
    popup->PressLeft();
    popup->PressRight();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
}

TEST_F(UiPopupTest, ALifetimeClosesItAsItsLeftButtonWouldOnceTheTimeIsUp) {
    Create("", 3);
    // The two waits stand on either side of the three-second lifetime: 2.9 seconds is just before
    // it and 3.1 just after.
    Seconds(2.9f);
    EXPECT_TRUE(Showing());
    EXPECT_EQ(left, 0);
    Seconds(0.2f);
    EXPECT_FALSE(Showing());
    EXPECT_EQ(left, 1);
    // Another full lifetime passes to show that the callback ran once and does not repeat.
    Seconds(3);
    EXPECT_EQ(left, 1);

    // Closed by its button first, it runs nothing more when its time would have come.
    Create("", 1);
    Press("LeftButton");
    // Twice the lifetime of this second pop-up. Its press brought the count from 1 to 2, and a
    // timer still running would have made it 3.
    Seconds(2);
    EXPECT_EQ(left, 2);
}

TEST_F(UiPopupTest, ThePopUpLiesOverTheMenusAndHoldsThePressesUnderIt) {
    UI::ShowMenu(UI::Menu::Main);
    Create("", 0);
    Frames(1);
    engine::SceneObject* menuButton = scene.Find("MenuNewGameButton");
    engine::Canvas* canvas = engine::Canvas::Main();
    engine::Vec3 at = menuButton->WorldPosition();
    // Casts at the middle of a menu button that is on the screen, so without the pop-up above it
    // the ray could reach the button.
    engine::SceneObject* hit = canvas->Raycast(canvas->WorldToScreen({at.x, at.y}));
    ASSERT_NE(hit, nullptr);
    // Both the pop-up's root and a part of it are right answers, as either one keeps the press
    // from the menu.
    EXPECT_TRUE(hit->IsChildOf(scene.Root()->FindDeep("Popup")) || hit->Name() == "Popup");
}

class UiResultTest : public UiFixture {
protected:
    // The test's hook refers to a counter local to the test body, which is gone by now, so it is
    // emptied before the base fixture tears down the scene.
    void TearDown() override {
        FinishPopUp::stopFireworks = {};
        UiFixture::TearDown();
    }
    engine::SceneObject* Result() const { return UI::Instance()->finishPopUp; }
};

TEST_F(UiResultTest, TheBlockerHoldsTheTableAndTheResultsControlsEndTheCelebration) {
    Deal(9);
    int stopped = 0;
    FinishPopUp::stopFireworks = [&stopped] { ++stopped; };
    UI::BlockScreenForWin();
    Frames(1);
    ASSERT_TRUE(Result()->ActiveSelf());
    // The blocker is the result object with its visible part hidden: it takes presses while the
    // table can still be seen.
    EXPECT_FALSE(Result()->Find("PopUp")->ActiveSelf());
    engine::Canvas* canvas = engine::Canvas::Main();
    Card* top = CardsStack::Instance[6]->cards.back();
    engine::Vec3 at = top->Object()->WorldPosition();
    // The ray is aimed at a card but must end at the result object itself, which shows that the
    // table cannot be played.
    EXPECT_EQ(canvas->Raycast(canvas->WorldToScreen({at.x, at.y})), Result());

    // A number other than zero serves twice: it must appear in the result's text, and the zero at
    // the end then shows that a new game has really started.
    Game::SetSteps(30);
    UI::ShowWinPopUp();
    Frames(1);
    EXPECT_TRUE(Result()->Find("PopUp")->ActiveSelf());
    EXPECT_EQ(FinishPopUp::Instance()->popUpImage->GetSprite(), FinishPopUp::Instance()->winSprite);
    EXPECT_EQ(FinishPopUp::Instance()->stepsText->GetText(), "30");
    Press("FinishCloseButton");
    EXPECT_FALSE(Result()->ActiveSelf());
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(UI::menuCurrent, UI::Menu::Game);

    UI::ShowLossPopUp();
    Frames(1);
    EXPECT_EQ(FinishPopUp::Instance()->popUpImage->GetSprite(), FinishPopUp::Instance()->lossSprite);
    Press("FinishNewGameButton");
    EXPECT_FALSE(Result()->ActiveSelf());
    // Closing the result and starting a new game each stop the fireworks once, so the count goes
    // from 1 to 2.
    EXPECT_EQ(stopped, 2);
    EXPECT_EQ(Game::Steps(), 0) << "a new game is dealt";
}

class UiOfferTest : public UiFixture {
protected:
    // Clicks the button component directly instead of aiming at a place on the screen, so it works
    // while the offer is still moving.
    static void Click(const char* name) {
        engine::Scene::Current()->Find(name)->GetComponent<engine::Button>()->Click();
    }
    static UI::PositionState State() { return UI::AutoPopUpState(); }
    static float Y() { return UI::Instance()->autoPopUp->AnchoredPosition().y; }
};

TEST_F(UiOfferTest, DismissedWhileItRisesItGoesOnceItStandsAndComesBackToRest) {
    const float rest = Y();
    EXPECT_LT(rest + UI::Instance()->autoPopUp->Size().y / 2, 0) << "at rest it lies under the screen's edge";
    UI::ShowAutoPopUp();
    // Three frames are enough to start the rise but not to finish it, which the assertion confirms
    // before the click.
    Frames(3);
    ASSERT_EQ(State(), UI::PositionState::Movement);
    Click("AutoFinishNotNowButton");
    float highest = Y();
    bool stood = false;
    // The offer is followed frame by frame because its state at the end shows only that it is back
    // at rest. Keeping the highest place and whether it was ever at End proves that it first rose
    // fully, by AUTO_POPUP_RISE.
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        highest = std::max(highest, Y());
        stood |= State() == UI::PositionState::End;
    }
    EXPECT_TRUE(stood);
    EXPECT_NEAR(highest, rest + UI::AUTO_POPUP_RISE, 1e-3f) << "the rise is finished before it leaves";
    EXPECT_EQ(State(), UI::PositionState::Start);
    EXPECT_NEAR(Y(), rest, 1e-3f);
}

TEST_F(UiOfferTest, AcceptedItFinishesTheGameAndGetsOutOfTheWay) {
    // A decided game: every card face up, the Kings left to go home.
    flowtest::LayOutTable(
        {{"KC", "KD", "KH", "KS", "", "", ""}, {"AC-QC", "AD-QD", "AH-QH", "AS-QS"}, "", ""});
    UI::ShowAutoPopUp();
    // Long enough for the rise to end, so the button is pressed at its standing place.
    Seconds(0.4f);
    ASSERT_EQ(State(), UI::PositionState::End);
    Press("AutoFinishButton");
    EXPECT_EQ(Game::state, Game::State::Autocompleting);
    // The result object is already active while the cards go home by themselves, acting as the
    // blocker over the table.
    EXPECT_TRUE(UI::Instance()->finishPopUp->ActiveSelf());
    Seconds(0.4f);
    EXPECT_EQ(State(), UI::PositionState::Start);
}

}  // namespace
}  // namespace uitest
