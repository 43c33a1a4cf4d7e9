// Proven winnable deals for the winning-deal share: found ahead of the game by the solver on
// its worker, dealt at once when the player asks for a new game, and the generator's deal
// when none is ready yet.
#include <string>

#include "flow/Game.h"
#include "flow/ProvenDeals.h"
#include "flow/TablePosition.h"
#include "rules/Deals.h"
#include "solver/Solver.h"
#include "storage/GameData.h"
#include "storage/WinnableOptions.h"
#include "support/DriverFixture.h"
#include "ui/Winning.h"

namespace {

class ProvenDealsTest : public DriverFixture {
protected:
    void Play(const std::string& script) {
        std::string printed;
        ASSERT_EQ(Run(script, printed), 0) << printed;
    }
    // Every new game a deal of the share, at that complexity.
    void ShareOfWinningDeals(int complexity) {
        GameData::Instance()->SetWinningDeal(100);
        GameData::Instance()->SetComplexity(complexity);
    }
    bool Proven() { return driver->Dump()["provenDeal"]; }
    // The solver's own verdict on the table as dealt, with a budget no game would give it.
    solver::Verdict TableVerdict() {
        Game* game = Game::Instance();
        std::optional<solver::Position> position =
            tableposition::Read(game->isDrawThreeGame, game->IsVegasModeGame());
        EXPECT_TRUE(position);
        return position ? solver::Solve(*position, {20000, 20'000'000}).verdict : solver::Verdict::Invalid;
    }
};

struct KindCase {
    const char* name;
    bool drawThree;
    int complexity;
};

TEST_F(ProvenDealsTest, ANewGameOfTheShareDealsADealTheSolverHasWon) {
    const KindCase cases[] = {
        {"DrawOne40", false, 40}, {"DrawOne100", false, 100}, {"DrawThree60", true, 60}};
    Play("option proven on\n");
    engine::Log::StartCapture();
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShareOfWinningDeals(c.complexity);
        Play(std::string("option draw3 ") + (c.drawThree ? "on" : "off") + "\nwinnable proven\n");
        engine::Log::ClearCaptured();
        Play("newgame\nwait 2\n");
        EXPECT_TRUE(Proven());
        EXPECT_EQ(TableVerdict(), solver::Verdict::Won);
        bool logged = false;
        for (const engine::LogLine& line : engine::Log::Captured())
            logged |= line.text.starts_with("A proven winnable deal: seed ");
        EXPECT_TRUE(logged);
    }
    engine::Log::StopCapture();
}

TEST_F(ProvenDealsTest, WithNoneReadyYetTheGeneratorsDealIsDealtAtOnce) {
    ShareOfWinningDeals(40);
    engine::Log::StartCapture();
    // Switched on and a new game in the next breath: the search has only just begun.
    Play("option draw3 off\noption proven on\nnewgame\n");
    EXPECT_FALSE(Proven());
    EXPECT_TRUE(engine::Log::Contains("No proven winnable deal is ready yet: the generator's deal is dealt"));
    engine::Log::StopCapture();
}

TEST_F(ProvenDealsTest, AReplayDealsTheSameProvenDealAgain) {
    ShareOfWinningDeals(60);
    Play("option draw3 off\noption proven on\nwinnable proven\nnewgame\nwait 2\n");
    ASSERT_TRUE(Proven());
    const rules::DeckSerialized dealt = *Game::Instance()->deck;
    Play("winnable proven\nreplay\nwait 2\n");
    EXPECT_TRUE(Proven());
    EXPECT_EQ(*Game::Instance()->deck, dealt);
}

TEST_F(ProvenDealsTest, OnlyTheSharesDealsAreReplaced) {
    ShareOfWinningDeals(40);
    Play("option draw3 off\noption proven on\nwinnable proven\n");
    // The time attack's deals are its own, as the daily challenge's are.
    Play("timeattack on\nnewgame\nwait 2\n");
    EXPECT_FALSE(Proven());
    Play("timeattack off\nwinnable proven\ndeal easy 7 40\nwait 2\n");  // a deal asked for by kind
    EXPECT_FALSE(Proven());
    // Switched off, the share's deals are the generator's again.
    Play("option proven off\nnewgame\nwait 2\n");
    EXPECT_FALSE(Proven());
}

TEST_F(ProvenDealsTest, TheWinningDealPanelGetsItsComplexityReadyBeforeTheConfirm) {
    GameData::Instance()->SetWinningDeal(100);
    Play("option draw3 off\noption proven on\npress MenuButton\nwait 1\npress MenuWinningButton\nwait 1\n");
    Winning* winning = Winning::Instance();
    ASSERT_NE(winning, nullptr);
    winning->winningSlider->SetValue(100);
    winning->ComplexitySlider->SetValue(80);
    Play("winnable proven\npress WinningConfirmButton\nwait 2\n");
    EXPECT_EQ(GameData::ComplexityValue(), 80);
    EXPECT_TRUE(Proven());
}

TEST(ProvenDealCandidate, IsTheGeneratorsDealOfItsSeedEveryTime) {
    for (bool drawThree : {false, true})
        for (int complexity : {0, 40, 100}) {
            SCOPED_TRACE(std::to_string(drawThree) + " " + std::to_string(complexity));
            ProvenDeals::Kind kind{drawThree, false, complexity};
            rules::DeckSerialized deck = ProvenDeals::Candidate(kind, 1234);
            EXPECT_EQ(ProvenDeals::Candidate(kind, 1234), deck);
            EXPECT_TRUE(rules::CheckDeckLines(deck).empty());
            EXPECT_NE(ProvenDeals::Candidate(kind, 1235), deck);
        }
    // Below complexity 2 a draw-one deal is fixed by its seed alone: the generator's own.
    EXPECT_EQ(ProvenDeals::Candidate({false, false, 0}, 77),
              rules::DealWinEasy(77, 0, [](int min, int) { return min; }));
}

}  // namespace
