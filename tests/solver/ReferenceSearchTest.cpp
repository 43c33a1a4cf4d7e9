// The solver against a search that knows little but the rules: on small positions (the
// high cards of each suit left, dealt into the columns, the waste and the stock at random)
// a plain breadth-first walk of every legal step, draws and turn-overs included, decides
// each position, and the solver must agree. This is what holds the solver's shortcuts
// (moves left out, duties, the stock taken as the cards in reach, columns in any order) to
// the rules. The walk knows one thing more, or it would never end: a card that no card left
// could ever lie on (both next-lower cards of the other colour home, and the card two lower
// of its colour in the other suit) never comes back down from its foundation.
#include <random>

#include <gtest/gtest.h>

#include "SolverFixtures.h"
#include "solver/Search.h"
#include "solver/Table.h"

namespace {

using namespace solvertest;
using solver::Position;
using solver::Verdict;

// The cards above each suit's foundation dealt at random: into a column (face up on a card
// it builds on, otherwise turning the column's face-up cards down under it), or into the
// talon, which is then split between the waste and the stock.
Position RandomSmallPosition(std::mt19937& random, int lowestHeight, int talonShare, bool vegas) {
    Position p;
    std::uniform_int_distribution<int> height(lowestHeight, 13);
    const int heights[4] = {height(random), height(random), height(random), height(random)};
    BuildFoundations(p, heights[0], heights[1], heights[2], heights[3]);
    std::vector<rules::CardSerialized> left;
    for (int suit = 0; suit < 4; ++suit)
        for (int n = heights[suit]; n < 13; ++n) left.push_back({n, suit});
    std::shuffle(left.begin(), left.end(), random);
    std::vector<rules::CardSerialized> talon;
    for (std::size_t i = 0; i < left.size(); ++i) {
        const rules::CardSerialized card = left[i];
        // The first cards go one to a column, so that few columns start empty and Kings on the
        // foundations mostly stay there.
        const bool firstRound = i < std::size_t(solver::COLUMNS);
        if (!firstRound && int(random() % 100) < talonShare) {
            talon.push_back(card);
            continue;
        }
        auto& column = p.tableau[firstRound ? i : random() % 7];
        const bool builds = !column.empty() && column.back().card.number == card.number + 1 &&
                            ((column.back().card.suit == 1 || column.back().card.suit == 2) !=
                             (card.suit == 1 || card.suit == 2));
        if (!builds)
            for (auto& c : column) c.faceUp = false;
        column.push_back({card, true});
    }
    const std::size_t inWaste = talon.empty() ? 0 : random() % (talon.size() + 1);
    p.waste.assign(talon.begin(), talon.begin() + std::ptrdiff_t(inWaste));
    p.stock.assign(talon.begin() + std::ptrdiff_t(inWaste), talon.end());
    p.drawThree = random() % 2 == 0;
    p.vegas = vegas;
    p.turnOversUsed = p.vegas ? int(random() % 3) : 0;
    return p;
}

TEST(SolverReference, AgreesWithAPlainSearchOnSmallPositions) {
    std::mt19937 random(20240611);
    int compared = 0, won = 0;
    // (Fifteen thousand positions of the plain walk decide about a third of these.)
    for (int round = 0; round < 40; ++round) {
        const Position p = RandomSmallPosition(random, 10, 40, round % 3 == 0);
        ASSERT_EQ(p.Check(), "") << round;
        const Verdict truth = WalkOfTheRules(p, 15'000, true, Walk::BreadthFirst);
        const solver::Result r = SolveWithin(p, 1'000'000);
        const std::string what = "round " + std::to_string(round) +
                                 (p.drawThree ? " draw three" : " draw one") + (p.vegas ? " Vegas" : "");
        ASSERT_NE(r.verdict, Verdict::Undecided) << what;
        if (r.verdict == Verdict::Won) {
            ++won;
            EXPECT_EQ(Umpire(p, r.solution), "") << what;
        }
        if (truth == Verdict::Undecided) continue;
        ++compared;
        EXPECT_EQ(r.verdict, truth) << what;
    }
    EXPECT_GT(compared, 10);
    EXPECT_GT(won, 20);
}

// On the game's deals the full solver against its own plain search, which makes every move
// but those the safe moves home make pointless: the duties and the tests of what a move is
// for must never turn a win into a loss, nor the other way round.
TEST(SolverReference, AgreesWithThePlainSearchOnDeals) {
    int compared = 0, lost = 0;
    for (int seed = 1; seed <= 30; ++seed)
        for (bool drawThree : {false, true}) {
            const Position p = Position::FromDeal(Deal("random", seed, 0), drawThree, seed % 5 == 0);
            solver::detail::Search plain(p, true);
            const auto progress = plain.Run(150'000, std::chrono::steady_clock::time_point::max(), nullptr);
            if (progress == solver::detail::Search::Progress::Paused) continue;
            const solver::Result r = SolveWithin(p, 2'000'000);
            const Verdict truth =
                progress == solver::detail::Search::Progress::Won ? Verdict::Won : Verdict::Lost;
            EXPECT_EQ(r.verdict, truth) << "random " << seed << (drawThree ? " draw three" : " draw one");
            ++compared;
            lost += truth == Verdict::Lost;
        }
    EXPECT_GT(compared, 40);
    EXPECT_GT(lost, 4);
}

// Larger positions than the breadth-first walk can decide, against the plain search: the
// game's deals with their Aces, Twos and Threes home, each mode by itself, so that cards come down
// from the foundations, are laid from the talon and shifted between twins in every mode.
TEST(SolverReference, AgreesWithThePlainSearchOnDealsWithTheirLowCardsHome) {
    struct Case {
        const char* name;
        bool drawThree;
        bool vegas;
    };
    const Case cases[] = {
        {"draw one", false, false},
        {"draw three", true, false},
        {"draw one, Vegas", false, true},
        {"draw three, Vegas", true, true},
    };
    int lost = 0;
    for (const Case& c : cases) {
        int compared = 0;
        for (int seed = 1; seed <= 40; ++seed) {
            const Position p = DealWithLowCardsHome(seed, 3, c.drawThree, c.vegas);
            ASSERT_EQ(p.Check(), "") << c.name << " seed " << seed;
            solver::detail::Search plain(p, true);
            const auto progress = plain.Run(200'000, std::chrono::steady_clock::time_point::max(), nullptr);
            if (progress == solver::detail::Search::Progress::Paused) continue;
            const Verdict truth =
                progress == solver::detail::Search::Progress::Won ? Verdict::Won : Verdict::Lost;
            const solver::Result r = SolveWithin(p, 2'000'000);
            EXPECT_EQ(r.verdict, truth) << c.name << " seed " << seed;
            if (r.verdict == Verdict::Won) {
                EXPECT_EQ(Umpire(p, r.solution), "") << c.name << " seed " << seed;
            }
            ++compared;
            lost += truth == Verdict::Lost;
        }
        EXPECT_GT(compared, 25) << c.name;
    }
    EXPECT_GT(lost, 4);
}

}  // namespace
