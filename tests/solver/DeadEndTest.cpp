// The static test that a position is lost, held to the complete search: it must never call
// a position lost that the search wins, and it should call lost a fair share of the
// positions random play runs into.
#include <gtest/gtest.h>

#include "SolverFixtures.h"
#include "solver/Board.h"
#include "solver/DeadEnd.h"
#include "solver/Table.h"

namespace {

using namespace solvertest;
using solver::Position;
using solver::Verdict;

bool Dead(const Position& p) { return solver::detail::ProvenDead(solver::detail::Board(p)); }

// The cards from the Ten up are left, the lower ones home.
Position HighCards() {
    Position p;
    BuildFoundations(p, 9, 9, 9, 9);
    return p;
}

// The Jack of Diamonds lies on the Ten of Diamonds its suit needs first and on both black
// Queens it could move to: it can never move, whatever else happens.
Position OnItsOwnNeeds() {
    Position p = HighCards();
    p.tableau[0] = Column("[TD QS QC] JD");
    p.tableau[1] = Column("[KC KD] QH");
    p.tableau[2] = Column("[KS] KH");
    p.tableau[3] = Column("[JS] TS");
    p.tableau[4] = Column("[JH] TH");
    p.tableau[5] = Column("[TC] JC");
    p.tableau[6] = Column("QD");
    return p;
}

// The Jack of Spades lies on both red Queens and on the Ten of Hearts; the Jack of Hearts
// lies on both black Queens and on the Ten of Spades. Each Jack can only go home, and each
// waits for the Ten under the other.
Position TwoColumnsWaitingOnEachOther() {
    Position p = HighCards();
    p.tableau[0] = Column("[TH QD QH] JS");
    p.tableau[1] = Column("[TS QS QC] JH");
    p.tableau[2] = Column("KC");
    p.tableau[3] = Column("KD");
    p.tableau[4] = Column("[KH] TC");
    p.tableau[5] = Column("KS");
    p.tableau[6] = Column("[JC JD] TD");
    return p;
}

// The Ace of Spades under its Two, every column full of Spades and the other suits home:
// the Two needs a red Three, which comes down from its foundation only after the Kings
// above it, and a King needs an empty column that no Spade can make.
Position AceUnderItsTwo(bool room) {
    Position p;
    BuildFoundations(p, 13, 13, 13, 0);
    p.tableau[0] = Column("[AS] 2S");
    if (room) {
        p.tableau[1] = Column("[KS QS JS TS 9S 8S 7S 6S 5S 4S] 3S");
        return p;
    }
    p.tableau[1] = Column("[KS] 3S");
    p.tableau[2] = Column("[QS] 4S");
    p.tableau[3] = Column("[JS] 5S");
    p.tableau[4] = Column("[TS] 6S");
    p.tableau[5] = Column("[9S] 8S");
    p.tableau[6] = Column("7S");
    return p;
}

TEST(DeadEnd, CraftedPositions) {
    struct Case {
        const char* name;
        Position position;
        bool dead;
    };
    Position otherQueen = OnItsOwnNeeds();
    otherQueen.tableau[0] = Column("[TD QS] JD");
    otherQueen.tableau[6] = Column("[QD] QC");
    Position otherRedQueen = TwoColumnsWaitingOnEachOther();
    otherRedQueen.tableau[0] = Column("[TH QD] JS");
    otherRedQueen.tableau[6] = Column("[JC JD QH] TD");
    Position queenInTalon = TwoColumnsWaitingOnEachOther();
    queenInTalon.tableau[0] = Column("[TH QD] JS");
    queenInTalon.stock = Cards("QH");
    Position queenInTalonThree = queenInTalon;
    queenInTalonThree.drawThree = true;
    Position queenInTalonVegas = queenInTalon;
    queenInTalonVegas.vegas = true;
    const Case cases[] = {
        {"a Jack on its own suit's Ten and on both its hosts", OnItsOwnNeeds(), true},
        {"the same with one black Queen free elsewhere", otherQueen, false},
        {"two Jacks waiting on each other's Ten", TwoColumnsWaitingOnEachOther(), true},
        {"the same with a red Queen free elsewhere", otherRedQueen, false},
        {"the same with a red Queen in the stock", queenInTalon, false},
        {"the same drawing three", queenInTalonThree, false},
        {"the same in Vegas, with no turn-over", queenInTalonVegas, false},
        {"an Ace under its Two with no room for a King", AceUnderItsTwo(false), true},
        {"an Ace under its Two with empty columns", AceUnderItsTwo(true), false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.position.Check(), "") << c.name;
        EXPECT_EQ(Dead(c.position), c.dead) << c.name;
        // The search agrees: each position called lost is lost, and each that only looks
        // lost is won.
        EXPECT_EQ(SolveWithin(c.position, 1'000'000).verdict, c.dead ? Verdict::Lost : Verdict::Won)
            << c.name;
    }
}

// Every position on a winning line can be won, so none of them may be called lost.
TEST(DeadEnd, NeverOnAWinningLine) {
    int checked = 0;
    for (int seed = 1; seed <= 40; ++seed)
        for (int mode = 0; mode < 3; ++mode) {
            const bool drawThree = mode > 0, vegas = mode == 2;
            const Position start = Position::FromDeal(Deal("random", seed, 0), drawThree, vegas);
            const solver::Result r = SolveWithin(start, 100'000);
            if (r.verdict != Verdict::Won) continue;
            solver::Table table(start);
            for (std::size_t i = 0; i <= r.solution.size(); ++i) {
                ASSERT_FALSE(Dead(table.GetPosition()))
                    << "random " << seed << " mode " << mode << " before step " << i + 1;
                ++checked;
                if (i < r.solution.size()) {
                    ASSERT_TRUE(table.Apply(r.solution[i]));
                }
            }
        }
    EXPECT_GT(checked, 10'000);
}

struct Sweep {
    int positions = 0;
    int dead = 0;
    int searched = 0;
    int confirmedLost = 0;
};

// Random play from random deals, in every mode; each position the play passes that the
// test calls lost is searched, and the search must not win it.
Sweep SweepRandomPlay(int firstSeed, int deals, int steps, std::uint64_t states) {
    Sweep sweep;
    for (int seed = firstSeed; seed < firstSeed + deals; ++seed) {
        const bool drawThree = seed % 2 == 0, vegas = seed % 3 == 0;
        const Position start = Position::FromDeal(Deal("random", seed, 0), drawThree, vegas);
        std::vector<Position> passed;
        PlayRandomly(start, steps, unsigned(seed), &passed);
        bool deadBefore = false;
        for (const Position& p : passed) {
            ++sweep.positions;
            if (!Dead(p)) {
                // Lost stays lost: whatever follows a position called lost is lost too, but
                // the test may miss it; it must not call a winnable one lost, checked below.
                continue;
            }
            ++sweep.dead;
            // Each walk is searched at the first position called lost and then every tenth,
            // which keeps the search's share of the time small.
            if (deadBefore && sweep.dead % 10 != 0) continue;
            deadBefore = true;
            const solver::Result r = SolveWithin(p, states);
            ++sweep.searched;
            EXPECT_NE(r.verdict, Verdict::Won)
                << "random " << seed << (drawThree ? " draw three" : " draw one") << (vegas ? " Vegas" : "");
            sweep.confirmedLost += r.verdict == Verdict::Lost;
        }
    }
    return sweep;
}

TEST(DeadEnd, NeverCallsAWinnablePositionLost) {
    const Sweep s = SweepRandomPlay(1, 60, 120, 200'000);
    EXPECT_GT(s.dead, 100);
    EXPECT_GT(s.confirmedLost, 30);
    RecordProperty("positions", s.positions);
}

// The same on many more deals, run by hand (--gtest_also_run_disabled_tests): it takes
// some minutes.
TEST(DeadEnd, DISABLED_NeverCallsAWinnablePositionLostOnManyDeals) {
    const Sweep s = SweepRandomPlay(1000, 3000, 200, 2'000'000);
    std::printf("positions %d, called lost %d, searched %d, found lost %d\n", s.positions, s.dead, s.searched,
                s.confirmedLost);
}

}  // namespace
