// The dead-end test tells a card that rides along on the run under it from a card that moves
// off the card it lies on: riding along leaves the card under it covered. Crafted positions
// both ways, and the test held to a walk of the game's rules alone on small positions, where
// it must never call lost a position that the walk wins.
#include <cstdio>
#include <string>
#include <vector>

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

// The Seven of Clubs lies on the Eight of Diamonds, in a run that can move onto the Ten of
// Diamonds; its other red Eight and its Six lie under the Seven of Spades, which needs a red
// Eight (or its own Six, under it too). The run can move, but the Seven of Clubs rides along
// and never leaves its Eight.
Position RiderOnItsHost(bool sixInTheStock) {
    Position p;
    BuildFoundations(p, 5, 7, 6, 5);
    p.tableau[0] = Column(sixInTheStock ? "[8H 6S 9D] 7S" : "[8H 6S 6C] 7S");
    p.tableau[1] = Column("[QH] 9C 8D 7C");
    p.tableau[2] = Column("TD");
    p.stock = Cards("8C TC JC QC KC JD QD KD 7H 9H TH JH KH 8S 9S TS JS QS KS");
    p.stock.push_back(Card(sixInTheStock ? "6C" : "9D"));
    return p;
}

// The Eight of Diamonds covers the Seven its suit needs, and its one way off is onto the
// Nine of Spades, which lies above it and gets away riding on the Ten of Hearts: a card
// above a face-down card may become its host without ever moving off the card it lies on.
Position HostRidesAway() {
    Position p;
    BuildFoundations(p, 6, 6, 6, 6);
    p.tableau[0] = Column("[TD 8S 9C 7D 8D] TH 9S");
    p.tableau[1] = Column("KS QD JC");
    p.stock = Cards("7C 8C TC QC KC 9D JD KD 7H 8H 9H JH QH KH 7S TS JS QS");
    return p;
}

// The Eight of Clubs must leave the Nine of Diamonds, which its suit needs home; the only
// other red Nine lies lower in the same column, face down under the Ten of Clubs that
// carries both (and kept from home by its Eight at the bottom): once that run has moved,
// the Eight of Clubs moves down onto it.
Position TwinBelowInTheSameColumn() {
    Position p;
    BuildFoundations(p, 6, 8, 7, 9);
    p.tableau[0] = Column("[8H TS 7C 9H] TC 9D 8C");
    p.tableau[1] = Column("JH");
    p.stock = Cards("9C JC QC KC TD JD QD KD TH QH KH JS QS KS");
    return p;
}

// The Five of Diamonds can move off the Six of Clubs onto the Six of Spades, but the Four
// of Clubs rides on it for good: its other red Five and its Three lie under the Six of
// Diamonds, which can only go home, after the Five. A card gets home only once the card on
// it has left it too. With the Five of Hearts in the stock instead, the Four moves onto it.
Position HomeUnderARider(bool fiveInTheStock) {
    Position p;
    BuildFoundations(p, 2, 4, 4, 5);
    p.tableau[0] = Column(fiveInTheStock ? "[7C 7S 3C] 6D" : "[7C 7S 5H 3C] 6D");
    p.tableau[1] = Column("6C 5D 4C");
    p.tableau[2] = Column("6S");
    p.tableau[3] = Column("KH QS JH TS 9H 8S");
    p.tableau[4] = Column("KC QD JC TD 9C 8D");
    p.tableau[5] = Column("KS QH JS TH 9S 8H");
    p.tableau[6] = Column("KD QC");
    p.stock = Cards(fiveInTheStock ? "8C TC 7D 9D JD 6H 7H 5C 5H" : "8C TC 7D 9D JD 6H 7H 5C");
    return p;
}

// The Four of Clubs lies on its Three, its other red Five and both black Sixes; the Five of
// Hearts in the stock can go home, but never into a column, so it can never take the Four.
// With the Six of Spades in the stock, the Five lands on it.
Position HostThatOnlyGoesHome(bool sixInTheStock) {
    Position p;
    BuildFoundations(p, 2, 4, 4, 5);
    p.tableau[0] = Column(sixInTheStock ? "[6C 5D 3C] 4C" : "[6C 6S 5D 3C] 4C");
    p.tableau[1] = Column("KH QS JH TS 9H 8S 7H");
    p.tableau[2] = Column("KD QC JD TC 9D 8C 7D");
    p.tableau[3] = Column("KS QH JS TH 9S 8H 7S");
    p.tableau[4] = Column("KC QD JC TD 9C 8D 7C");
    p.stock = Cards(sixInTheStock ? "5H 5C 6D 6H 6S" : "5H 5C 6D 6H");
    return p;
}

TEST(DeadEndRiders, CraftedPositions) {
    struct Case {
        const char* name;
        Position position;
        bool dead;
    };
    const Case cases[] = {
        {"a card that can only ride along keeps its host covered", RiderOnItsHost(false), true},
        {"the same when the rider can go home", RiderOnItsHost(true), false},
        {"a host that rides away from the card it is wanted by", HostRidesAway(), false},
        {"a rider moving onto a twin lower in its column", TwinBelowInTheSameColumn(), false},
        {"a card that moves on but never goes home under its rider", HomeUnderARider(false), true},
        {"the same when the rider has somewhere to go", HomeUnderARider(true), false},
        {"a host in the stock that can only go home", HostThatOnlyGoesHome(false), true},
        {"the same when it can be laid in a column", HostThatOnlyGoesHome(true), false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.position.Check(), "") << c.name;
        EXPECT_EQ(Dead(c.position), c.dead) << c.name;
        EXPECT_EQ(SolveWithin(c.position, 1'000'000).verdict, c.dead ? Verdict::Lost : Verdict::Won)
            << c.name;
    }
}

// Every position on the winning lines of the deals `first` to `last`, in every mode, can
// be won: none may be called lost. Returns how many were checked.
int CheckWinningLines(int first, int last, std::uint64_t states) {
    int checked = 0;
    for (int seed = first; seed <= last; ++seed)
        for (int mode = 0; mode < 3; ++mode) {
            const bool drawThree = mode > 0, vegas = mode == 2;
            const Position start = Position::FromDeal(Deal("random", seed, 0), drawThree, vegas);
            const solver::Result r = SolveWithin(start, states);
            if (r.verdict != Verdict::Won) continue;
            solver::Table table(start);
            for (std::size_t i = 0; i <= r.solution.size(); ++i) {
                EXPECT_FALSE(Dead(table.GetPosition()))
                    << "random " << seed << " mode " << mode << " before step " << i + 1;
                ++checked;
                if (i < r.solution.size() && !table.Apply(r.solution[i])) {
                    ADD_FAILURE() << "random " << seed << " mode " << mode << " step " << i + 1;
                    break;
                }
            }
        }
    return checked;
}

TEST(DeadEndRiders, NeverOnTheWinningLinesOfManyDeals) {
    EXPECT_GT(CheckWinningLines(41, 120, 100'000), 15'000);
}

// The same on thousands of deals, run by hand (--gtest_also_run_disabled_tests): some minutes.
TEST(DeadEndRiders, DISABLED_NeverOnTheWinningLinesOfThousandsOfDeals) {
    std::printf("positions checked: %d\n", CheckWinningLines(1000, 4000, 400'000));
}

// Random play through small deals, every mode: each position called lost is walked by the
// rules alone, which must not win it.
TEST(DeadEndRiders, AgreesWithAWalkOfTheRules) {
    int dead = 0, confirmed = 0;
    for (int seed = 1; seed <= 100; ++seed) {
        const bool drawThree = seed % 2 == 0, vegas = seed % 3 == 0;
        const Position start = DealWithLowCardsHome(seed, 4 + seed % 4, drawThree, vegas);
        ASSERT_EQ(start.Check(), "") << seed;
        std::vector<Position> passed;
        PlayRandomly(start, 150, unsigned(seed), &passed);
        for (std::size_t i = 0; i < passed.size(); ++i) {
            if (!Dead(passed[i])) continue;
            ++dead;
            const Verdict truth = WalkOfTheRules(passed[i], 10'000, false, Walk::DepthFirst);
            EXPECT_NE(truth, Verdict::Won) << "seed " << seed << " step " << i;
            confirmed += truth == Verdict::Lost;
            break;  // what follows a lost position is lost too
        }
    }
    EXPECT_GT(dead, 12);
    EXPECT_GT(confirmed, 5);
}

}  // namespace
