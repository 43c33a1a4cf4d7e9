// What the game knows of the positions a deal passes through: the facts it draws without a
// search (a move from a lost position stays lost, a known solution stays won along its way),
// how far back the undo goes, and the halving search for the move that lost the game.
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "flow/WinnableLedger.h"
#include "rules/Deals.h"
#include "solver/CardText.h"
#include "solver/Table.h"

namespace {

using Answer = WinnableLedger::Answer;
using solver::PileRef;
using solver::Position;
using solver::SolutionStep;

rules::CardSerialized C(const char* name) { return *solver::ParseCardName(name); }

Position Dealt(int seed, bool drawThree = false, bool vegas = false) {
    return Position::FromDeal(rules::DealRandom(seed), drawThree, vegas);
}

Position Drawn(const Position& from, int draws) {
    solver::Table table(from);
    for (int i = 0; i < draws; ++i) EXPECT_TRUE(table.Draw());
    return table.GetPosition();
}

solver::Result Verdict(solver::Verdict verdict, std::vector<SolutionStep> solution = {}) {
    solver::Result result;
    result.verdict = verdict;
    result.solution = std::move(solution);
    return result;
}

SolutionStep Draw() {
    return {SolutionStep::Kind::Draw, {}, {PileRef::Kind::Stock, 0}, {PileRef::Kind::Waste, 0}};
}

// A small table that takes a move of every kind: the Three of Spades home from the waste,
// the Seven of Diamonds onto the Eight of Clubs (baring the Nine under it), the King of
// Diamonds to the empty column, a draw.
Position Small() {
    Position p;
    p.tableau[0] = {{C("9S"), false}, {C("7D"), true}};
    p.tableau[1] = {{C("8C"), true}};
    p.tableau[2] = {};
    p.tableau[3] = {{C("KD"), true}};
    p.tableau[4] = {{C("7H"), true}};
    p.foundations[0] = {C("AS"), C("2S")};
    p.waste = {C("QC"), C("3S")};
    p.stock = {C("5D"), C("AH")};
    return p;
}

struct MoveCase {
    const char* name;
    bool apart;
    Position next;
};

TEST(WinnableLedger, OneMoveApartTakesExactlyTheGamesMoves) {
    const Position start = Small();
    auto with = [&start](auto change) {
        Position p = start;
        change(p);
        return p;
    };
    const MoveCase cases[] = {
        {"Draw", true, with([](Position& p) {
             p.stock.pop_back();
             p.waste.push_back(C("AH"));
         })},
        {"WasteHome", true, with([](Position& p) {
             p.waste.pop_back();
             p.foundations[0].push_back(C("3S"));
         })},
        {"RunOntoTheKing", false, with([](Position& p) {  // 8C is black on a red King: no
             p.tableau[3].push_back({C("8C"), true});
         })},
        {"ColumnRunToTheEmptyColumn", false, with([](Position& p) {  // only a King goes there
             p.tableau[2] = p.tableau[1];
             p.tableau[1].clear();
         })},
        {"KingToTheEmptyColumn", true, with([](Position& p) {
             p.tableau[2] = p.tableau[3];
             p.tableau[3].clear();
         })},
        {"ShiftThatBaresACard", true, with([](Position& p) {
             p.tableau[0] = {{C("9S"), true}};
             p.tableau[1].push_back({C("7D"), true});
         })},
        {"ShiftThatLeavesTheCardUnder", false, with([](Position& p) {  // the Nine must turn up
             p.tableau[0] = {{C("9S"), false}};
             p.tableau[1].push_back({C("7D"), true});
         })},
        {"SevenOntoTheSameColour", false, with([](Position& p) {
             p.tableau[4].clear();
             p.tableau[0].push_back({C("7H"), true});
         })},
        {"NothingMoved", false, start},
        {"TwoDraws", false, Drawn(start, 2)},
        {"OtherMode", false, with([](Position& p) { p.drawThree = true; })},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WinnableLedger::OneMoveApart(start, c.next), c.apart);
    }
}

TEST(WinnableLedger, ALossStaysALossForwardButNotAfterAnUndo) {
    const Position dealt = Dealt(7);
    const Position one = Drawn(dealt, 1), two = Drawn(dealt, 2);
    WinnableLedger ledger;
    EXPECT_TRUE(ledger.Arrive(one, 1));
    ledger.Learn(one, Verdict(solver::Verdict::Lost));
    EXPECT_EQ(ledger.Current(), Answer::Lost);
    // A draw from a lost position: lost, without a search.
    EXPECT_FALSE(ledger.Arrive(two, 2));
    EXPECT_EQ(ledger.Current(), Answer::Lost);
    // Back to the deal (an undo is no move of the game): the solver must look.
    EXPECT_TRUE(ledger.Arrive(dealt, 0));
    EXPECT_EQ(ledger.Current(), Answer::Unknown);
    // And back to a position it knows: no new look.
    EXPECT_FALSE(ledger.Arrive(one, 1));
    EXPECT_EQ(ledger.Current(), Answer::Lost);
}

TEST(WinnableLedger, TheTableFollowingASolutionStaysWonByTheRestOfIt) {
    const Position dealt = Dealt(7);
    WinnableLedger ledger;
    ASSERT_TRUE(ledger.Arrive(dealt, 0));
    ledger.Learn(dealt, Verdict(solver::Verdict::Won, {Draw(), Draw(), Draw()}));
    ASSERT_EQ(ledger.CurrentSolution()->size(), 3u);
    EXPECT_FALSE(ledger.Arrive(Drawn(dealt, 2), 2));  // two steps along at once
    EXPECT_EQ(ledger.Current(), Answer::Won);
    ASSERT_NE(ledger.CurrentSolution(), nullptr);
    EXPECT_EQ(ledger.CurrentSolution()->size(), 1u);
    // Off the solution's way: nothing is known.
    Position elsewhere = Dealt(8);
    EXPECT_TRUE(ledger.Arrive(elsewhere, 3));
    EXPECT_EQ(ledger.CurrentSolution(), nullptr);
}

TEST(WinnableLedger, TheUndoGoesBackToTheLastWinnablePositionStillInTheHistory) {
    const Position dealt = Dealt(7);
    WinnableLedger ledger;
    std::vector<Position> line;
    for (int depth = 0; depth <= 6; ++depth) line.push_back(Drawn(dealt, depth));
    for (int depth = 0; depth <= 3; ++depth) {
        ledger.Arrive(line[std::size_t(depth)], depth);
        ledger.Learn(line[std::size_t(depth)],
                     Verdict(depth == 3 ? solver::Verdict::Lost : solver::Verdict::Won));
    }
    EXPECT_EQ(ledger.WinnableDepth(), 2);
    // Undone to 1, then played on along another way: position 2 is no longer in the history.
    ledger.Arrive(line[1], 1);
    Position other = line[1];
    other.stock.swap(other.waste);  // not a position of the line
    ledger.Arrive(other, 2);
    ledger.Learn(other, Verdict(solver::Verdict::Lost));
    EXPECT_EQ(ledger.WinnableDepth(), 1);
    // A turn-over keeps the depth: the winnable position of that depth is gone with it.
    WinnableLedger vegas;
    vegas.Arrive(line[0], 0, true);
    vegas.Learn(line[0], Verdict(solver::Verdict::Won));
    vegas.Arrive(other, 0);
    vegas.Learn(other, Verdict(solver::Verdict::Lost));
    EXPECT_EQ(vegas.WinnableDepth(), std::nullopt);
    EXPECT_FALSE(vegas.DealLost());
}

// The line of play is won up to some move and lost after it; the probes find that move in
// as many looks as halvings of the line.
TEST(WinnableLedger, ProbesHalveTheLineUntilTheLosingMoveIsFound) {
    const Position dealt = Dealt(11);
    constexpr int LENGTH = 24;
    for (int lastWinnable : {0, 1, 9, 22}) {
        SCOPED_TRACE(lastWinnable);
        WinnableLedger ledger;
        std::vector<Position> line;
        for (int depth = 0; depth <= LENGTH; ++depth) {
            line.push_back(Drawn(dealt, depth));
            ledger.Arrive(line.back(), depth);
            if (depth == 0) ledger.Learn(line[0], Verdict(solver::Verdict::Won));
        }
        EXPECT_EQ(ledger.Probe(), std::nullopt);  // not lost yet: nothing to look for
        ledger.Learn(line.back(), Verdict(solver::Verdict::Lost));
        int probes = 0;
        while (std::optional<Position> probe = ledger.Probe()) {
            ASSERT_LT(++probes, 8);
            int depth = int(std::find(line.begin(), line.end(), *probe) - line.begin());
            ledger.Learn(*probe,
                         Verdict(depth <= lastWinnable ? solver::Verdict::Won : solver::Verdict::Lost));
        }
        EXPECT_EQ(ledger.WinnableDepth(), lastWinnable);
        EXPECT_LE(probes, 5);  // log2 of 24, rounded up
    }
}

TEST(WinnableLedger, AProbeTheSolverCannotDecideEndsTheSearch) {
    const Position dealt = Dealt(11);
    WinnableLedger ledger;
    std::vector<Position> line;
    for (int depth = 0; depth <= 8; ++depth) {
        line.push_back(Drawn(dealt, depth));
        ledger.Arrive(line.back(), depth);
    }
    ledger.Learn(line.back(), Verdict(solver::Verdict::Lost));
    std::optional<Position> probe = ledger.Probe();
    ASSERT_TRUE(probe);
    ledger.Learn(*probe, Verdict(solver::Verdict::Undecided));
    EXPECT_EQ(ledger.Probe(), std::nullopt);
    EXPECT_EQ(ledger.WinnableDepth(), std::nullopt);
}

TEST(WinnableLedger, ADealLostFromTheStartIsSaidSo) {
    const Position dealt = Dealt(3);
    WinnableLedger ledger;
    ledger.Arrive(dealt, 0, true);
    ledger.Learn(dealt, Verdict(solver::Verdict::Lost));
    EXPECT_TRUE(ledger.DealLost());
    ledger.Arrive(Drawn(dealt, 1), 1);
    EXPECT_EQ(ledger.Current(), Answer::Lost);
    EXPECT_TRUE(ledger.DealLost());
    EXPECT_EQ(ledger.WinnableDepth(), std::nullopt);
    ledger.Clear();
    EXPECT_FALSE(ledger.DealLost());
    EXPECT_EQ(ledger.Current(), Answer::Unknown);
    // A game resumed in the middle of its play has an empty history too, but what it shows
    // is not the deal: lost there, the deal may still have been winnable.
    ledger.Arrive(Drawn(dealt, 5), 0);
    ledger.Learn(Drawn(dealt, 5), Verdict(solver::Verdict::Lost));
    EXPECT_FALSE(ledger.DealLost());
}

}  // namespace
