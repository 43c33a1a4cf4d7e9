// Auto-finish: when the offer is asked for, the cards flying home pass by pass, and the
// end of the routine at the win or at a pass that moves nothing.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flow/Game.h"
#include "storage/GameData.h"
#include "tests/flow/EndTableFixture.h"

namespace flowtest {
namespace {

using AutoFinishTest = EndTableFixture;

struct OfferCase {
    const char* name;
    Table table;
    bool offered;
    bool finishing = false;
    Game::State state = Game::State::Game;
};

void PrintTo(const OfferCase& c, std::ostream* out) { *out << c.name; }

const std::array<std::string, 4> ALL_BUT_KINGS = {"AC-QC", "AD-QD", "AH-QH", "AS-QS"};
const std::array<std::string, 4> FULL_FOUNDATIONS = {FULL_CLUBS, FULL_DIAMONDS, FULL_HEARTS, FULL_SPADES};

const OfferCase OFFER_CASES[] = {
    {"AllFaceUpWasteEmpty", {{"KC", "KD", "KH", "KS", "", "", ""}, ALL_BUT_KINGS, "", ""}, true},
    {"AllFaceUpOneInTheWaste", {{"KC", "KD", "KH", "", "", "", ""}, ALL_BUT_KINGS, "KS", ""}, true},
    {"TwoInTheWaste", {{"KC", "KD", "", "", "", "", ""}, ALL_BUT_KINGS, "KH KS", ""}, false},
    {"FaceDownInAColumn", {{"KC", "KD", "KH", "#KS", "", "", ""}, ALL_BUT_KINGS, "", ""}, false},
    {"FaceDownInTheStock", {{"KC", "KD", "KH", "", "", "", ""}, ALL_BUT_KINGS, "", "#KS"}, false},
    {"AlreadyFinishing", {{"KC", "KD", "KH", "KS", "", "", ""}, ALL_BUT_KINGS, "", ""}, false, true},
    {"WonAlready", {{"", "", "", "", "", "", ""}, FULL_FOUNDATIONS, "", ""}, false, false, Game::State::Win},
    {"NotAWholeDeal", {{"KC", "KD", "KH", "", "", "", ""}, ALL_BUT_KINGS, "", ""}, false},
};

class AutoFinishOfferTest : public EndTableFixture, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(AutoFinishOfferTest, OfferedExactlyWhenTheGameIsDecided) {
    const OfferCase& c = GetParam();
    LayOut(c.table);
    game->isAutoFinishAnimation = c.finishing;
    Game::state = c.state;
    engine::Vec2 rest = ui->autoPopUp->AnchoredPosition();
    game->CheckForAutoFinish();
    game->CheckForAutoFinish();  // a second request while it slides changes nothing
    Seconds(0.5f);
    EXPECT_EQ(ui->autoPopUpState, c.offered ? UI::PositionState::End : UI::PositionState::Start);
    EXPECT_EQ(ui->autoPopUp->AnchoredPosition().y, rest.y + (c.offered ? UI::AUTO_POPUP_RISE : 0));
}

INSTANTIATE_TEST_SUITE_P(AutoFinish, AutoFinishOfferTest, ::testing::ValuesIn(OFFER_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoFinishTest, TheMoveThatOpensTheLastCardAsksForTheOffer) {
    LayOut({{"#KC QH", "KS", "KH", "", "", "", ""}, {"AC-QC", "AD-KD", "AH-JH", "AS-QS"}, "", ""});
    CardOf("QH")->CardClicked();
    EXPECT_EQ(ui->autoPopUpState, UI::PositionState::Movement);
    // While the offer is out, undo is refused.
    Seconds(0.5f);
    game->BackStep();
    Seconds(0.5f);
    EXPECT_EQ(CardOf("QH")->cardsStack(), Foundation(2));
    EXPECT_TRUE(CardOf("KC")->IsOpened());
    UI::HideAutoPopUp();
    EXPECT_EQ(ui->autoPopUpState, UI::PositionState::End);  // until it has slid away
    Seconds(0.5f);
    EXPECT_EQ(ui->autoPopUpState, UI::PositionState::Start);
}

// Pass 1 sends the Queen of Spades, the two red Kings and the Queen of Clubs; the King of
// Spades at column 0 is passed over and goes in pass 2, with the King of Clubs last.
const Table TWO_PASSES = {
    {"KS", "KC QS", "KD", "KH", "QC", "", ""}, {"AC-JC", "AD-QD", "AH-QH", "AS-JS"}, "", ""};

TEST_F(AutoFinishTest, FinishesPassByPassAndStopsAtTheWin) {
    LayOut(TWO_PASSES);
    int coins = GameData::Coins();
    game->StartHintTimer();
    game->AutoComplete();
    EXPECT_EQ(Game::state, Game::State::Autocompleting);
    EXPECT_TRUE(game->isAutoFinishAnimation);
    EXPECT_FALSE(game->isHintTimerWorking);
    EXPECT_TRUE(ui->finishPopUp->ActiveSelf());
    EXPECT_FALSE(ResultShown());  // the blocker alone
    // The first card home turns the state back to Game.
    while (Game::Steps() == 0) Frames(1);
    EXPECT_EQ(Game::state, Game::State::Game);
    while (LogCount("True") == 0) Frames(1);
    EXPECT_EQ(CardOf("KS")->cardsStack(), Column(0));
    EXPECT_EQ(Game::Steps(), 4);
    int frames = 0;
    while (Game::state != Game::State::Win && frames++ < 600) Frames(1);
    ASSERT_EQ(Game::state, Game::State::Win);
    // In the very frame of the win the routine has ended, without a further wait or pass.
    EXPECT_FALSE(game->isAutoFinishAnimation);
    EXPECT_EQ(Game::Steps(), 6);
    EXPECT_EQ(LogCount("True"), 1);
    EXPECT_EQ(LogCount("False"), 0);
    EXPECT_EQ(GameData::Coins(), coins + 100);
    EXPECT_TRUE(ResultShown());
}

TEST_F(AutoFinishTest, LogsEveryColumnAndEveryCardTried) {
    LayOut(TWO_PASSES);
    game->AutoComplete();
    while (LogCount("True") == 0) Frames(1);  // the end of the first pass
    for (const char* column : {"0", "1", "2", "3", "4", "5", "6"}) EXPECT_EQ(LogCount(column), 1) << column;
    // The King of Spades is tried against each foundation, and goes nowhere.
    EXPECT_EQ(LogCount("King   Spades"), 4);
    EXPECT_EQ(LogCount("Queen   Spades"), 4);  // taken by the last foundation
}

TEST_F(AutoFinishTest, AnAceFromTheWasteTakesTheFirstEmptyFoundation) {
    LayOut({{"KH-2H", "KS-AS", "", "", "", "", ""}, {"", "", "AC-KC", "AD-KD"}, "AH", ""});
    game->AutoComplete();
    EXPECT_EQ(CardOf("AH")->cardsStack(), Foundation(0));
    Seconds(15);
    ASSERT_EQ(Game::state, Game::State::Win);
    EXPECT_EQ(Foundation(0)->cards.front(), CardOf("AH"));
    EXPECT_EQ(Foundation(0)->cards.back(), CardOf("KH"));
    EXPECT_EQ(Foundation(1)->cards.front(), CardOf("AS"));
}

TEST_F(AutoFinishTest, APassThatMovesNothingEndsTheRoutine) {
    LayOut({{"JC QC", "KC", "KD", "KH", "KS", "", ""}, {"AC-TC", "AD-QD", "AH-QH", "AS-QS"}, "", ""});
    // The Kings go home in pass 1; the Queen of Clubs lies on the Jack it would need.
    game->AutoComplete();
    Seconds(3);
    EXPECT_FALSE(game->isAutoFinishAnimation);
    EXPECT_EQ(LogCount("True"), 1);
    EXPECT_EQ(LogCount("False"), 1);
    EXPECT_EQ(Game::Steps(), 3);
    EXPECT_EQ(Game::state, Game::State::Game);
}

TEST_F(AutoFinishTest, ANewGameStopsItAndFreesTheCards) {
    LayOut(TWO_PASSES);
    game->AutoComplete();
    Deal(5);
    EXPECT_FALSE(game->isAutoFinishAnimation);
    EXPECT_EQ(Game::state, Game::State::Start);
}

// The offer belongs to its game. A new game (a replay, a new deal, a deal of the driver)
// takes it back at once, with all it started: accepting it later can neither lock the new
// table under the blocker nor send the new deal's cards anywhere.
TEST_F(AutoFinishTest, ANewGameWithdrawsTheOfferAndAllItStarted) {
    struct Start {
        const char* name;
        std::function<void(Game&)> start;
    };
    const std::vector<Start> starts = {
        {"replay", [](Game& g) { g.ReplayGame(); }},
        {"new game", [](Game& g) { g.NewGame(); }},
        {"deal", [](Game& g) { g.StartGame(8, false, false, false); }},
    };
    engine::Button* accept = scene.Find("AutoFinishButton")->GetComponent<engine::Button>();
    ASSERT_NE(accept, nullptr);
    for (bool acceptedFirst : {false, true}) {
        for (const Start& start : starts) {
            SCOPED_TRACE(std::string(start.name) + (acceptedFirst ? ", the offer accepted before" : ""));
            LayOut({{"#KC QH", "KS", "KH", "", "", "", ""}, {"AC-QC", "AD-KD", "AH-JH", "AS-QS"}, "", ""});
            const engine::Vec2 rest = ui->autoPopUp->AnchoredPosition();
            CardOf("QH")->CardClicked();  // the last face-down card turns: the offer comes
            Seconds(0.1f);                // half way up
            if (acceptedFirst) accept->Click();
            start.start(*game);
            EXPECT_EQ(ui->autoPopUpState, UI::PositionState::Start);
            EXPECT_EQ(ui->autoPopUp->AnchoredPosition(), rest);
            EXPECT_FALSE(ui->finishPopUp->ActiveSelf());
            EXPECT_FALSE(game->isAutoFinishAnimation);
            // Accepting what is no longer offered, during the deal, does nothing.
            Seconds(0.2f);
            accept->Click();
            EXPECT_NE(Game::state, Game::State::Autocompleting);
            EXPECT_FALSE(ui->finishPopUp->ActiveSelf());
            Seconds(2);
            EXPECT_EQ(ui->autoPopUp->AnchoredPosition(), rest);
            int dealt = 0;
            for (int column = 0; column < 7; ++column) {
                EXPECT_EQ(Column(column)->cards.size(), std::size_t(column + 1));
                dealt += int(Column(column)->cards.size());
            }
            EXPECT_EQ(dealt + int(ClosedStack::Instance->cards.size()), 52);
            EXPECT_TRUE(game->TakesPresses());
        }
    }
}

}  // namespace
}  // namespace flowtest
