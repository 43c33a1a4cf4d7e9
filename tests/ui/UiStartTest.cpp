// The start of a run behind the splash screen, and help: its texts, its pages and its
// addresses.
#include <sstream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "flow/Game.h"
#include "flow/GameLogic.h"
#include "flow/GameResume.h"
#include "storage/Saving.h"
#include "table/Card.h"
#include "ui/Info.h"
#include "ui/Popup.h"
#include "ui/SplashScreen.h"

namespace uitest {
namespace {

class UiSplashTest : public UiFixture {
protected:
    // These tests need the splash object, so they ask the base fixture to include it.
    bool WithSplash() const override { return true; }
    // The tests read a single channel of this colour as the progress of the fade: near 0 is dark
    // and near 1 is fully lit.
    engine::Color Tint() const { return SplashScreen::Instance()->image->GetColor(); }
    bool Covering() const { return SplashScreen::Instance()->Object()->ActiveInHierarchy(); }
    static int CardsOnTheTable() {
        int count = 0;
        // Counts only references that hold a card, since the list's length alone would include
        // empty ones.
        for (auto& card : Card::cards) count += card ? 1 : 0;
        return count;
    }
};

TEST_F(UiSplashTest, AFirstRunFadesTheSplashThenUncoversAnEmptyTableWithTheWarning) {
    ASSERT_NE(SplashScreen::Instance(), nullptr);
    EXPECT_TRUE(Covering());
    EXPECT_LT(Tint().r, 0.05f);
    EXPECT_EQ(ActivePanels(), std::vector<std::string>{"Game"});
    // The splash takes the presses meant for the table under it.
    engine::Canvas* canvas = engine::Canvas::Main();
    engine::Vec3 menu = scene.Find("MenuButton")->WorldPosition();
    EXPECT_EQ(canvas->Raycast(canvas->WorldToScreen({menu.x, menu.y})), SplashScreen::Instance()->Object());

    // The waits add up along the splash's course. At 1.05 seconds the fade in is over, at 2.85 it
    // is still fully lit, at 3.5 it is about halfway through the fade out and at 4.1 it is gone.
    // This fits one second in, two held and one out, so a change to those times means changing
    // each wait.
    Seconds(1.05f);
    EXPECT_GT(Tint().r, 0.97f);
    EXPECT_GT(SplashScreen::Instance()->Logo->GetColor().g, 0.97f);
    Seconds(1.8f);
    EXPECT_GT(Tint().r, 0.97f) << "held for two seconds";
    Seconds(0.65f);
    EXPECT_LT(Tint().r, 0.6f);
    EXPECT_TRUE(Covering());
    // Loading has not been tried yet at this point: the warning must come only once the splash has
    // gone dark, not during the fade.
    EXPECT_FALSE(LogHasPrefix("Can't load previous game. Error: "));

    Seconds(0.6f);
    EXPECT_FALSE(Covering());
    // There is no saved game on a first run, so loading fails and the table stays empty without a
    // deal.
    EXPECT_EQ(Game::state, Game::State::Empty);
    EXPECT_EQ(CardsOnTheTable(), 0);
    EXPECT_TRUE(LogHasPrefix("Can't load previous game. Error: "));
    EXPECT_EQ(UI::menuCurrent, UI::Menu::Game);
    // The same button that the splash covered at the start now takes the press.
    Press("MenuButton");
    EXPECT_EQ(UI::menuCurrent, UI::Menu::Main);
}

TEST_F(UiSplashTest, TheInterruptedGameComesBackBehindTheSplash) {
    Deal(21);
    // Saving, then clearing the table and setting the state to Empty, gives the situation of a new
    // run that finds an interrupted game. The seed is noted before the clearing so that it can be
    // compared after loading.
    GameResume::SaveGame();
    const int seed = GameLogic::gameSeed;
    GameLogic::ClearGame();
    Game::state = Game::State::Empty;
    // The splash still covers at 1.2 seconds with no cards dealt, and is gone by 1.7. That is well
    // before the 4.1 seconds of a first run, so a saved game shortens the wait.
    Seconds(1.2f);
    ASSERT_TRUE(Covering());
    EXPECT_EQ(CardsOnTheTable(), 0);
    Seconds(0.5f);
    EXPECT_FALSE(Covering());
    EXPECT_EQ(Game::state, Game::State::Game);
    // A full pack shows that the whole table came back, and the seed that it is the same deal and
    // not a new one.
    EXPECT_EQ(CardsOnTheTable(), 52);
    EXPECT_EQ(GameLogic::gameSeed, seed);
    EXPECT_FALSE(LogHasPrefix("Can't load previous game. Error: "));
}

class UiHelpTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        info = scene.Root()->GetComponentInChildren<Info>(true);
        ASSERT_NE(info, nullptr);
        // Replaces the system's opening of addresses. Each request is recorded first and then
        // answered with systemOpens, so a test can make it fail and still see what was asked for.
        Info::openAddress = [this](const std::string& address) {
            opened.push_back(address);
            return systemOpens;
        };
    }
    void TearDown() override {
        // The hook holds a pointer to this fixture and is static, so it must be emptied before the
        // fixture goes away.
        Info::openAddress = {};
        UiFixture::TearDown();
    }
    std::string PageText() const {
        return scene.Root()->FindDeep("PageText")->GetComponent<engine::Text>()->GetText();
    }
    bool NextShown() const { return scene.Root()->FindDeep("InfoPageNextButton")->ActiveSelf(); }
    // Splits at white space of all kinds, so a text broken into lines and pages gives the same
    // words as the unbroken one.
    static std::vector<std::string> Words(const std::string& text) {
        std::istringstream in(text);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        return words;
    }
    // The messages of the generic pop-ups on the screen, oldest first.
    static std::vector<std::string> PopUpTexts() {
        std::vector<std::string> texts;
        // A closed pop-up can still be among the children, so both the object's life and Closed()
        // are checked before its text is counted.
        for (engine::SceneObject* child : UI::Instance()->Object()->Children())
            if (Popup* popup = child->IsAlive() ? child->GetComponent<Popup>() : nullptr;
                popup && !popup->Closed())
                texts.push_back(popup->textMain ? popup->textMain->GetText() : "");
        return texts;
    }
    Info* info = nullptr;
    std::vector<std::string> opened;
    bool systemOpens = true;
};

TEST_F(UiHelpTest, AnUnknownTextLeavesThePageAsItWas) {
    info->OpenInfo(1);
    EXPECT_EQ(info->fullInfoText->GetText(), Info::WhatsNewText());
    EXPECT_EQ(UI::menuCurrent, UI::Menu::InfoPage);
    // Going back to the list first makes the last check mean something: the page must be opened
    // again by OpenInfo(5), even though that number has no text and the earlier one stays.
    UI::ShowMenu(UI::Menu::Info);
    info->OpenInfo(5);
    EXPECT_EQ(info->fullInfoText->GetText(), Info::WhatsNewText());
    EXPECT_EQ(info->titleText->GetText(), "What's New");
    EXPECT_EQ(UI::menuCurrent, UI::Menu::InfoPage);
}

TEST_F(UiHelpTest, TheListOpensEachTextAndItsPagesHoldEveryWordWithinTheWidth) {
    struct Page {
        const char* button;
        const char* text;
    };
    for (Page page :
         {Page{"InfoRulesButton", Info::RulesText()}, Page{"InfoWhatsNewButton", Info::WhatsNewText()},
          Page{"InfoFaqButton", Info::FaqText()}}) {
        UI::ShowMenu(UI::Menu::Info);
        Press(page.button);
        ASSERT_EQ(info->fullInfoText->GetText(), page.text);
        std::vector<std::string> shown;
        // Walks the pages from first to last and gathers the words in the order shown. The page
        // without a Next button is the last one.
        for (int turn = 0;; ++turn) {
            std::istringstream lines(PageText());
            for (std::string line; std::getline(lines, line);) {
                EXPECT_LE(engine::MeasureText(line, 38, false).x, 840) << line;
                for (const std::string& w : Words(line)) shown.push_back(w);
            }
            if (!NextShown()) break;
            // Keeps the loop from running for ever should the Next button never disappear.
            ASSERT_LT(turn, 10);
            Press("InfoPageNextButton");
        }
        // Equality of the whole lists means that no word is lost, repeated or moved where a line
        // or a page breaks.
        EXPECT_EQ(shown, Words(page.text)) << page.button;
    }
    Press("InfoPageBackButton");
    EXPECT_EQ(UI::menuCurrent, UI::Menu::Info);
}

TEST_F(UiHelpTest, LinksOpenTheirAddressOnlyInsideTheListAndMailGoesToSupport) {
    info->supportMail = "help@quenlow.example";
    info->SetLinks({"Site", ""}, {"https://a.example/", "https://b.example/"});
    // Two links make 0 and 1 the valid numbers. The tries are one below, the first past the end,
    // and one far past it; none may reach the hook.
    for (int outside : {-1, 2, 7}) info->OpenLink(outside);
    EXPECT_TRUE(opened.empty());
    UI::ShowMenu(UI::Menu::Info);
    Frames(1);
    Press("InfoLink1Button");
    info->SendMail();
    // The exact list also shows the order and that each press asked once. The mail address is
    // turned into a mailto link with a subject.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://b.example/",
                                                "mailto:help@quenlow.example?subject=Quenlow"}));
    // A link without a title shows its address.
    engine::SceneObject* untitled = scene.Root()->FindDeep("InfoLink1Button");
    EXPECT_EQ(untitled->Find("Label")->GetComponent<engine::Text>()->GetText(), "https://b.example/");
    EXPECT_TRUE(PopUpTexts().empty());  // opened: nothing to say
}

TEST_F(UiHelpTest, AnAddressTheSystemCannotOpenIsShownInAPopUp) {
    systemOpens = false;
    info->supportMail = "help@quenlow.example";
    info->SetLinks({"Site"}, {"https://a.example/privacy"});
    UI::ShowMenu(UI::Menu::Info);
    Frames(1);
    Press("InfoLink0Button");
    Frames(1);
    // The message and the address stand on separate lines, so the player can still read and copy
    // out what could not be opened.
    EXPECT_EQ(PopUpTexts(),
              std::vector<std::string>{std::string(Info::CANNOT_OPEN_LINK) + "\nhttps://a.example/privacy"});
    Press("LeftButton");
    Frames(1);
    EXPECT_TRUE(PopUpTexts().empty());
    info->SendMail();
    Frames(1);
    // For mail the pop-up shows the plain address, while the hook received the full mailto form
    // with its subject.
    EXPECT_EQ(PopUpTexts(),
              std::vector<std::string>{std::string(Info::CANNOT_OPEN_MAIL) + "\nhelp@quenlow.example"});
    EXPECT_EQ(opened.back(), "mailto:help@quenlow.example?subject=Quenlow");
    Press("LeftButton");
    // An address too long for a line is broken over lines that fit the pop-up.
    const std::string address = "https://quenlow.example/legal/terms-of-use/for-every-player.html";
    info->SetLinks({"Terms"}, {address});
    info->OpenLink(0);
    Frames(1);
    // The broken text is in an object of its own, whose width is the limit that the lines below
    // are measured against.
    engine::SceneObject* lines = scene.Root()->FindDeep("Lines");
    ASSERT_NE(lines, nullptr);
    std::istringstream shown(lines->GetComponent<engine::Text>()->GetText());
    std::string joined;
    // Reading by lines drops the line breaks, so the pieces join up again. The address must then
    // be found in one piece, which shows that breaking it added or lost no characters. A search is
    // used because the text may hold more than the address.
    for (std::string line; std::getline(shown, line);) {
        EXPECT_LE(engine::MeasureText(line, 44, true).x, lines->Size().x) << line;
        joined += line;
    }
    EXPECT_NE(joined.find(address), std::string::npos) << joined;
}

}  // namespace
}  // namespace uitest
