// The solver against a search that knows little but the rules: on small positions (the
// high cards of each suit left, dealt into the columns, the waste and the stock at random)
// a plain breadth-first walk of every legal step, draws and turn-overs included, decides
// each position, and the solver must agree. This is what holds the solver's shortcuts
// (moves left out, duties, the stock taken as the cards in reach, columns in any order) to
// the rules. The walk knows one thing more, or it would never end: a card that no card left
// could ever lie on (both next-lower cards of the other colour home, and the card two lower
// of its colour in the other suit) never comes back down from its foundation.
#include <deque>
#include <random>
#include <unordered_set>

#include <gtest/gtest.h>

#include "SolverFixtures.h"
#include "solver/Search.h"
#include "solver/Table.h"

namespace {

using namespace solvertest;
using solver::PileRef;
using solver::Position;
using solver::SolutionStep;
using solver::Verdict;

std::string KeyOf(const Position& p) {
    std::string key;
    for (const auto& column : p.tableau) {
        for (const auto& c : column) key += char(c.card.suit * 13 + c.card.number + (c.faceUp ? 64 : 0));
        key += '|';
    }
    for (const auto& f : p.foundations)
        key += char(f.empty() ? 'x' : 'a' + f[0].suit), key += char('a' + f.size());
    for (auto c : p.waste) key += char(c.suit * 13 + c.number);
    key += '|';
    for (auto c : p.stock) key += char(c.suit * 13 + c.number);
    key += char('0' + p.turnOversUsed);
    return key;
}

bool IsRedSuit(int suit) { return suit == 1 || suit == 2; }

int HomeCount(const Position& p, int suit) {
    for (const auto& f : p.foundations)
        if (!f.empty() && f[0].suit == suit) return int(f.size());
    return 0;
}

bool NothingCanLieOn(const Position& p, rules::CardSerialized card) {
    if (card.number <= 1) return true;
    for (int suit = 0; suit < 4; ++suit) {
        if (suit == card.suit) continue;
        const int needed = IsRedSuit(suit) == IsRedSuit(card.suit) ? card.number - 1 : card.number;
        if (HomeCount(p, suit) < needed) return false;
    }
    return true;
}

std::vector<SolutionStep> LegalSteps(const Position& p) {
    std::vector<SolutionStep> steps;
    const auto to = [&](rules::CardSerialized card, PileRef from) {
        for (int t = 0; t < solver::COLUMNS; ++t)
            steps.push_back({SolutionStep::Kind::Move, card, from, {PileRef::Kind::Tableau, t}});
        for (int f = 0; f < solver::FOUNDATIONS; ++f)
            steps.push_back({SolutionStep::Kind::Move, card, from, {PileRef::Kind::Foundation, f}});
    };
    for (int c = 0; c < solver::COLUMNS; ++c)
        for (const auto& cc : p.tableau[std::size_t(c)])
            if (cc.faceUp) to(cc.card, {PileRef::Kind::Tableau, c});
    if (!p.waste.empty()) to(p.waste.back(), {PileRef::Kind::Waste, 0});
    for (int f = 0; f < solver::FOUNDATIONS; ++f) {
        const auto& pile = p.foundations[std::size_t(f)];
        if (!pile.empty() && !NothingCanLieOn(p, pile.back()))
            to(pile.back(), {PileRef::Kind::Foundation, f});
    }
    if (!p.stock.empty()) steps.push_back({SolutionStep::Kind::Draw, p.stock.back(), {}, {}});
    steps.push_back({SolutionStep::Kind::TurnOver, {}, {}, {}});
    return steps;
}

// Won, lost, or undecided past `limit` positions.
Verdict Reference(const Position& start, std::size_t limit) {
    std::unordered_set<std::string> seen{KeyOf(start)};
    std::deque<Position> open{start};
    while (!open.empty()) {
        const Position p = std::move(open.front());
        open.pop_front();
        if (p.IsWon()) return Verdict::Won;
        for (const SolutionStep& step : LegalSteps(p)) {
            solver::Table table(p);
            if (!table.Apply(step)) continue;
            if (!seen.insert(KeyOf(table.GetPosition())).second) continue;
            if (seen.size() > limit) return Verdict::Undecided;
            open.push_back(table.GetPosition());
        }
    }
    return Verdict::Lost;
}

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
        const Verdict truth = Reference(p, 15'000);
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

// A deal of the game with each suit's cards below `home` on its foundation: the columns keep
// their face-down cards above the ones taken out, the stock its order.
Position DealWithLowCardsHome(int seed, int home, bool drawThree, bool vegas) {
    Position p = Position::FromDeal(Deal("random", seed, 0), drawThree, vegas);
    const auto low = [&](rules::CardSerialized c) { return c.number < home; };
    for (auto& column : p.tableau) {
        std::erase_if(column, [&](const solver::ColumnCard& c) { return low(c.card); });
        if (!column.empty()) column.back().faceUp = true;
    }
    std::erase_if(p.stock, low);
    BuildFoundations(p, home, home, home, home);
    return p;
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
