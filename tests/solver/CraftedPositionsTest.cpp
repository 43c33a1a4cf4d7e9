// Small positions whose answers are known by hand.
#include <gtest/gtest.h>

#include "SolverFixtures.h"

namespace {

using namespace solvertest;
using solver::Position;
using solver::Verdict;

// Every card home but the Queen and King of Hearts: the King on a column, the Queen in the
// stock. Draw, Queen home, King home.
Position ThreeMovesFromHome() {
    Position p;
    BuildFoundations(p, 13, 13, 11, 13);
    p.tableau[4] = Column("KH");
    p.stock = Cards("QH");
    return p;
}

// The Ace of Spades lies face down under the Two of Spades, and the Two can go nowhere: the
// red Threes are home under their Kings, which cannot come down, as no column is empty. The
// other Spades, one to a column, can go nowhere either.
Position AceUnderItsTwo() {
    Position p;
    BuildFoundations(p, 13, 13, 13, 0);
    p.tableau[0] = Column("[AS] 2S");
    p.tableau[1] = Column("[KS] 3S");
    p.tableau[2] = Column("[QS] 4S");
    p.tableau[3] = Column("[JS] 5S");
    p.tableau[4] = Column("[TS] 6S");
    p.tableau[5] = Column("[9S] 8S");
    p.tableau[6] = Column("7S");
    return p;
}

// With an empty column the same Spades win: the Kings come down from their foundations and
// the red suits are laid out in the columns to carry the Spades.
Position AceUnderItsTwoWithRoom() {
    Position p;
    BuildFoundations(p, 13, 13, 13, 0);
    p.tableau[0] = Column("[AS] 2S");
    p.tableau[1] = Column("[KS QS JS TS 9S 8S 7S 6S 5S 4S] 3S");
    return p;
}

// The Spades from the Four up fill the seven columns, so that no King can come down from its
// foundation; the Ace, Two and Three lie in the stock, drawn one at a time Two, Three, Ace.
// One pass leaves the Three on the Two; a second pass wins.
Position SecondPassDrawingOne(bool vegas) {
    Position p;
    BuildFoundations(p, 13, 13, 13, 0);
    p.tableau[0] = Column("[KS QS] 4S");
    p.tableau[1] = Column("5S");
    p.tableau[2] = Column("6S");
    p.tableau[3] = Column("7S");
    p.tableau[4] = Column("8S");
    p.tableau[5] = Column("9S");
    p.tableau[6] = Column("[JS] TS");
    p.stock = Cards("AS 3S 2S");
    p.vegas = vegas;
    return p;
}

// Drawing three: the stock gives King, Queen, Ace, then Two, Three. The first pass sends the
// Ace home and leaves the Three on the Two; playing the Ace has shifted the second pass by
// one, which brings up the Two and wins.
Position SecondPassDrawingThree(bool vegas, int used) {
    Position p;
    BuildFoundations(p, 13, 13, 13, 0);
    p.tableau[0] = Column("[JS] 4S");
    p.tableau[1] = Column("5S");
    p.tableau[2] = Column("6S");
    p.tableau[3] = Column("7S");
    p.tableau[4] = Column("8S");
    p.tableau[5] = Column("9S");
    p.tableau[6] = Column("TS");
    p.stock = Cards("3S 2S AS QS KS");
    p.drawThree = true;
    p.vegas = vegas;
    p.turnOversUsed = used;
    return p;
}

TEST(SolverCrafted, WonInThreeMoves) {
    const Position p = ThreeMovesFromHome();
    ASSERT_EQ(p.Check(), "");
    const solver::Result r = SolveWithin(p, 1000);
    ASSERT_EQ(r.verdict, Verdict::Won);
    ASSERT_EQ(r.solution.size(), 3u);
    EXPECT_EQ(r.solution[0].kind, solver::SolutionStep::Kind::Draw);
    EXPECT_EQ(r.solution[1].card, Card("QH"));
    EXPECT_EQ(r.solution[2].card, Card("KH"));
    EXPECT_EQ(r.solution[2].to, (solver::PileRef{solver::PileRef::Kind::Foundation, 2}));
    EXPECT_EQ(Umpire(p, r.solution), "");
}

TEST(SolverCrafted, LostWhenACardIsBuriedUnderTheCardThatNeedsIt) {
    const Position p = AceUnderItsTwo();
    ASSERT_EQ(p.Check(), "");
    for (bool drawThree : {false, true}) {
        Position q = p;
        q.drawThree = drawThree;
        const solver::Result r = SolveWithin(q, 1000);
        EXPECT_EQ(r.verdict, Verdict::Lost) << drawThree;
        EXPECT_TRUE(r.solution.empty());
    }
    const Position room = AceUnderItsTwoWithRoom();
    const solver::Result r = SolveWithin(room, 100000);
    ASSERT_EQ(r.verdict, Verdict::Won);
    EXPECT_EQ(Umpire(room, r.solution), "");
}

TEST(SolverCrafted, VegasPositionLostOnlyByThePassLimit) {
    struct Case {
        const char* name;
        Position position;
        Verdict verdict;
    };
    const Case cases[] = {
        {"drawing one, turned over as often as needed", SecondPassDrawingOne(false), Verdict::Won},
        {"Vegas, drawing one: no turn-over at all", SecondPassDrawingOne(true), Verdict::Lost},
        {"drawing three", SecondPassDrawingThree(false, 5), Verdict::Won},
        {"Vegas, drawing three, one turn-over left", SecondPassDrawingThree(true, 1), Verdict::Won},
        {"Vegas, drawing three, both turn-overs used", SecondPassDrawingThree(true, 2), Verdict::Lost},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.position.Check(), "") << c.name;
        const solver::Result r = SolveWithin(c.position, 1000);
        EXPECT_EQ(r.verdict, c.verdict) << c.name;
        if (r.verdict == Verdict::Won) {
            EXPECT_EQ(Umpire(c.position, r.solution), "") << c.name;
        }
    }
}

TEST(SolverCrafted, AWonTableNeedsNoStep) {
    Position p;
    BuildFoundations(p, 13, 13, 13, 13);
    const solver::Result r = SolveWithin(p, 10);
    EXPECT_EQ(r.verdict, Verdict::Won);
    EXPECT_TRUE(r.solution.empty());
}

// A card that must come back down from its foundation to carry another: the Six of Hearts
// comes down onto the Seven of Spades and takes the Five of Clubs, which frees the Ace of
// Spades beneath it. Sending the Seven of Hearts home instead loses.
TEST(SolverCrafted, WonOnlyByBringingACardBackDown) {
    Position p;
    BuildFoundations(p, 3, 13, 6, 0);
    p.tableau[0] = Column("[AS] 5C");
    p.tableau[1] = Column("[4C] 2S");
    p.tableau[2] = Column("[KS QS JS TS 9S 8S] 7S");
    p.tableau[3] = Column("[KC QC JC TC 9C 8C 7C 6C] 3S");
    p.tableau[4] = Column("[KH QH JH TH 9H 8H] 7H");
    p.tableau[5] = Column("[6S] 4S");
    p.tableau[6] = Column("5S");
    ASSERT_EQ(p.Check(), "");
    const solver::Result r = SolveWithin(p, 100000);
    ASSERT_EQ(r.verdict, Verdict::Won);
    EXPECT_EQ(Umpire(p, r.solution), "");
    bool cameDown = false;
    for (const auto& step : r.solution)
        cameDown = cameDown || (step.from.kind == solver::PileRef::Kind::Foundation);
    EXPECT_TRUE(cameDown);
}

}  // namespace
