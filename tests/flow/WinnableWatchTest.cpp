// The look at the table in the running game: after the deal and every move the solver looks
// on its worker, and when the table is proven lost a quiet line says so, with a new deal and
// an undo back to the last winnable position. Driven as a player drives it, through the
// script commands; the solver's answers are waited for on the solver, not on the clock.
#include <filesystem>
#include <string>

#include "engine/Audio.h"
#include "engine/Files.h"
#include "flow/WinnableWatch.h"
#include "solver/CardText.h"
#include "storage/WinnableOptions.h"
#include "support/DriverFixture.h"
#include "table/Card.h"
#include "table/CardNames.h"
#include "table/ClosedStack.h"
#include "table/Step.h"
#include "tests/flow/EndTableFixture.h"

namespace {

class WinnableWatchTest : public DriverFixture {
protected:
    // The solver's answers must not hang on the speed of the machine (a sanitizer build runs
    // several times slower): a look is bounded by the positions it may search alone.
    void SetUp() override {
        DriverFixture::SetUp();
        Watch().limits.maxMillis = 0;
    }
    void Play(const std::string& script) {
        std::string printed;
        ASSERT_EQ(Run(script, printed), 0) << printed;
    }
    engine::Json Line() { return driver->Dump()["winnableLine"]; }
    std::string Answer() { return driver->Dump()["winnable"]; }
    WinnableWatch& Watch() { return *WinnableWatch::Instance(); }

    // A Vegas game of draw one, where the stock goes by once: seed 2 is won as dealt, and
    // drawing the stock through to its end loses it. After 12 draws it can still be won.
    void DrawSeedTwoThrough() {
        Play("option draw3 off\noption vegas on\ndeal random 2\nwait 2\nwinnable wait\n");
        ASSERT_EQ(Answer(), "won");
        std::string draws;
        for (int i = 0; i < 24; ++i) draws += "stock\n";
        Play(draws + "wait 1\n");
        engine::Audio::ClearPlayed();
        Play("winnable wait\n");
    }
};

TEST_F(WinnableWatchTest, ADealPlayedIntoALossShowsTheLineAndTheUndoBackMakesItGo) {
    DrawSeedTwoThrough();
    EXPECT_EQ(Answer(), "lost");
    engine::Json line = Line();
    EXPECT_EQ(line["shown"], true);
    EXPECT_EQ(line["text"], WinnableWatch::LOST_TEXT);
    EXPECT_EQ(line["undoShown"], true);
    // The probes of the line of play placed the losing move exactly: the 13th draw.
    EXPECT_EQ(line["undoDepth"], 12);
    // Quietly: no pop-up, no sound, and the game goes on as it was.
    EXPECT_TRUE(driver->Dump()["popups"].empty());
    EXPECT_TRUE(engine::Audio::Played().empty());
    EXPECT_EQ(Game::state, Game::State::Game);

    Play("press WinnableUndoButton\n");
    EXPECT_EQ(Step::Steps.size(), 12u);
    EXPECT_EQ(ClosedStack::Instance->cards.size(), 12u);
    // The position was proven winnable before: the line goes at once, with no new look.
    EXPECT_EQ(Answer(), "won");
    EXPECT_EQ(Line()["shown"], false);
    EXPECT_EQ(Line()["looking"], false);
    // The undos count as moves, as the undo button's do.
    EXPECT_EQ(driver->Dump()["steps"], 24 + 12);
}

TEST_F(WinnableWatchTest, AnUndoThatStaysInTheLossKeepsTheLine) {
    DrawSeedTwoThrough();
    Play("undo\nundo\nwinnable wait\n");
    EXPECT_EQ(Answer(), "lost");
    EXPECT_EQ(Line()["shown"], true);
    EXPECT_EQ(Line()["undoDepth"], 12);
}

TEST_F(WinnableWatchTest, TheSwitchInTheOptionsHidesTheLineAndStopsTheLook) {
    DrawSeedTwoThrough();
    ASSERT_EQ(Line()["shown"], true);
    Play("press MenuButton\nwait 1\npress MenuOptionsButton\nwait 1\npress WinnableCheckButton\n");
    EXPECT_FALSE(WinnableOptions::LineOn());
    EXPECT_EQ(Line()["shown"], false);
    EXPECT_EQ(Answer(), "unknown");
    EXPECT_EQ(Line()["looking"], false);
    std::string printed;
    EXPECT_EQ(Run("press WinnableUndoButton\n", printed), 1) << "the line is hidden with its buttons";
    // Kept in its own file beside the parameter file, for the next run.
    std::optional<std::string> stored = engine::ReadFile((folder / WinnableOptions::FILE_NAME).string());
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->find("\"winnableLine\": false"), std::string::npos);
    // Played on with the switch off, the table shows nothing; switched on, it looks again.
    Play("press SettingsCloseButton\nwait 1\nundo\nwinnable wait\n");
    EXPECT_EQ(Line()["shown"], false);
    Play("option winnable on\nwinnable wait\n");
    EXPECT_EQ(Answer(), "lost");
    EXPECT_EQ(Line()["shown"], true);
}

TEST_F(WinnableWatchTest, ADealLostFromTheStartOffersANewDealOnly) {
    Play("option draw3 off\noption vegas on\ndeal random 3\nwait 2\nwinnable wait\n");
    ASSERT_EQ(Answer(), "lost");
    EXPECT_EQ(Line()["text"], WinnableWatch::DEAL_LOST_TEXT);
    EXPECT_EQ(Line()["undoShown"], false);
    const int seed = driver->Dump()["seed"];
    Play("press WinnableNewDealButton\n");
    EXPECT_NE(driver->Dump()["seed"], seed);
    EXPECT_EQ(Line()["shown"], false);  // nothing is known of the new deal yet
}

// The same deal dealt again while the solver still looks at it: the deal's animation cuts the
// look short, and the table, the same as before, is looked at again.
TEST_F(WinnableWatchTest, TheSameDealDealtAgainDuringItsLookIsLookedAtAgain) {
    Play("option draw3 off\noption vegas on\ndeal random 3\nwait 2\n");
    ASSERT_EQ(Line()["looking"], true) << "the solver proved seed 3 lost at once: pick a slower deal";
    Play("deal random 3\nwait 2\nwinnable wait\n");
    EXPECT_EQ(Answer(), "lost");
    EXPECT_EQ(Line()["shown"], true);
}

// The frame only ever reads a finished answer. With no limit the solver would search this
// table for seconds (a Two of Spades over its own Ace, both red Threes under them, and the
// rest of a random deal free to play): the frames go on meanwhile, and a new deal drops that
// search at once.
TEST_F(WinnableWatchTest, FramesGoOnWhileTheSolverSearchesWithoutLimit) {
    WinnableWatch& watch = Watch();
    watch.limits = {0, 0};
    // Random deal 153, drawing one, takes the solver some 16 million positions to win.
    Play("option draw3 off\noption vegas off\ndeal random 153\n");
    driver->Frames(120);
    ASSERT_TRUE(watch.IsLooking()) << "the solver decided this table within 120 frames: pick a harder one";
    EXPECT_EQ(Answer(), "unknown");
    EXPECT_EQ(Line()["shown"], false);
    watch.limits = {0, WinnableWatch::LOOK_STATES};
    Play("option draw3 off\noption vegas off\ndeal random 2\nwait 2\nwinnable wait\n");
    EXPECT_EQ(Answer(), "won");
}

// Where the solver has a solution from the table, the trace-mode hint flies its first card
// (here not the one the hint's own rules pick); the shadow hint keeps its rules.
TEST_F(WinnableWatchTest, TheTraceHintFollowsTheSolutionAndTheShadowHintItsRules) {
    Play("option draw3 on\noption vegas off\ndeal random 5\nwait 2\nwinnable wait\n");
    ASSERT_EQ(Answer(), "won");
    std::optional<solver::SolutionStep> next = Watch().NextSolutionStep();
    ASSERT_TRUE(next && next->kind == solver::SolutionStep::Kind::Move);
    Game::state = Game::State::Game;  // as after the first touch of the table
    Play("hint\n");
    const std::string ruled = driver->Dump()["hintShadowOn"];
    Play("hint trace\n");
    engine::SceneObject* ghost = driver->GetScene().Root()->FindDeep("HintGhost");
    ASSERT_NE(ghost, nullptr);
    Card* flown = ghost->GetComponent<Card>();
    ASSERT_NE(flown, nullptr);
    EXPECT_EQ(CardNames::Name(flown->cardData), solver::CardName(next->card));
    EXPECT_NE(ruled, solver::CardName(next->card));
}

// A player who follows the solution move by move needs no new look: the rest of the
// solution is known to win.
TEST_F(WinnableWatchTest, FollowingTheSolutionNeedsNoNewLook) {
    Play("option draw3 on\noption vegas off\ndeal random 5\nwait 2\nwinnable wait\n");
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const engine::Json next = Line()["next"];
        ASSERT_TRUE(next.is_string());
        Play(next.get<std::string>() + "\nwait 1\n");
        EXPECT_EQ(Answer(), "won");
        EXPECT_EQ(Line()["looking"], false);
    }
}

TEST_F(WinnableWatchTest, RefusesWhatCannotBeDone) {
    struct Case {
        const char* script;
        const char* error;
    } const cases[] = {
        {"winnable\n", "line 1: usage: winnable wait | winnable proven\n"},
        {"winnable soon\n", "line 1: usage: winnable wait | winnable proven\n"},
        {"option winnable maybe\n", "line 1: expected on or off, not \"maybe\"\n"},
        {"option proven\n", "line 1: usage: option winnable|proven on|off\n"},
        {"winnable proven\n", "line 1: proven deals are switched off\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::string printed;
        EXPECT_EQ(Run(c.script, printed), 1);
        EXPECT_EQ(printed, c.error);
    }
}

}  // namespace
