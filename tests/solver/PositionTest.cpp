/*
 * Pins down how a position is built from a deal, which positions are refused, and how cards are
 * read from text. A dealt position is compared with the deck card by card, then with the slot
 * table of the rules, so the two descriptions of the layout cannot drift apart. Sound deals are
 * then spoiled one way at a time, and the solver must hand back the fault that the position's own
 * check reports. Card names must survive a round trip through text.
 */
#include <gtest/gtest.h>

#include "SolverFixtures.h"
#include "rules/DealTable.h"
#include "rules/Deals.h"
#include "solver/CardText.h"

namespace {

using namespace solvertest;
using solver::Position;

TEST(SolverPosition, FromDealLaysTheCardsWhereTheGameDealsThem) {
    const rules::DeckSerialized deck = rules::DealRandom(0);
    const Position p = Position::FromDeal(deck, true, false);
    // Column 6 gets deck positions 0-6, its last face up; column 0 gets position 27.
    ASSERT_EQ(p.tableau[6].size(), 7u);
    EXPECT_EQ(p.tableau[6][0].card, deck[0]);
    EXPECT_EQ(p.tableau[6][6].card, deck[6]);
    EXPECT_TRUE(p.tableau[6][6].faceUp);
    EXPECT_FALSE(p.tableau[6][5].faceUp);
    ASSERT_EQ(p.tableau[0].size(), 1u);
    EXPECT_EQ(p.tableau[0][0].card, deck[27]);
    // The stock from position 28 at the bottom to 51 on top, drawn first.
    ASSERT_EQ(p.stock.size(), 24u);
    EXPECT_EQ(p.stock.front(), deck[28]);
    EXPECT_EQ(p.stock.back(), deck[51]);
    EXPECT_TRUE(p.waste.empty());
    EXPECT_TRUE(p.drawThree);
    EXPECT_EQ(p.Check(), "");
    // Only the column and the facing are compared here, not the depth within the column; the
    // checks above cover depth for the cards they name.
    for (int i = 0; i < 28; ++i) {
        const rules::DealSlot slot = rules::DealSlotOf(i);
        const auto& column = p.tableau[std::size_t(slot.column)];
        EXPECT_TRUE(std::any_of(
            column.begin(), column.end(),
            [&](const solver::ColumnCard& c) { return c.card == deck[i] && c.faceUp == slot.faceUp; }))
            << "deck position " << i;
    }
}

// A position that could not arise in play is refused, and the solver says so.
TEST(SolverPosition, CheckRefusesWhatPlayCannotMake) {
    struct Case {
        const char* name;
        // Spoils a sound deal in place; a lambda fits this plain function pointer only while it
        // captures nothing.
        void (*spoil)(Position&);
        // A fragment to be found in the message, not the whole text.
        const char* fault;
    };
    // Overwriting a card leaves one twice and another missing, so the first case also needs the
    // duplicate to be named.
    const Case cases[] = {
        {"a card twice", [](Position& p) { p.stock.back() = p.stock.front(); }, "twice"},
        {"a card missing", [](Position& p) { p.stock.pop_back(); }, "missing"},
        {"face-down top", [](Position& p) { p.tableau[3].back().faceUp = false; }, "face-down card on top"},
        {"face-down above face-up",
         [](Position& p) {
             p.tableau[3][0].faceUp = true;
             p.tableau[3].back().faceUp = true;
         },
         "above a face-up"},
        {"a run that does not build down",
         [](Position& p) {
             for (auto& c : p.tableau[6]) c.faceUp = true;
         },
         "alternating"},
        {"a foundation out of order",
         [](Position& p) {
             // The card is moved, not copied, so the deck stays complete and only the foundation's
             // order is wrong.
             p.foundations[0].push_back(p.stock.back());
             p.stock.pop_back();
         },
         "foundation 0"},
        {"too many cards in the talon",
         [](Position& p) {
             // 24 cards in the stock and one in the waste make 25; the card uncovered is turned up
             // so that the column stays legal.
             p.waste.push_back(p.tableau[6].back().card);
             p.tableau[6].pop_back();
             p.tableau[6].back().faceUp = true;
         },
         "more than 24"},
    };
    for (const Case& c : cases) {
        Position p = Position::FromDeal(rules::DealRandom(5), false, false);
        c.spoil(p);
        EXPECT_NE(p.Check().find(c.fault), std::string::npos) << c.name << ": " << p.Check();
        const solver::Result r = solver::Solve(p);
        EXPECT_EQ(r.verdict, solver::Verdict::Invalid) << c.name;
        EXPECT_EQ(r.error, p.Check()) << c.name;
    }
}

TEST(SolverCardText, NamesAndParsesEveryCard) {
    for (int id = 0; id < 52; ++id) {
        // Numbers count from 0 within a suit: id 22 is number 9 of suit 1.
        const rules::CardSerialized card{id % 13, id / 13};
        EXPECT_EQ(solver::ParseCardName(solver::CardName(card)), card);
    }
    EXPECT_EQ(solver::ParseCardName("10h"), Card("TH"));
    EXPECT_EQ(solver::ParseCardName("1H"), std::nullopt);
    EXPECT_EQ(solver::ParseCardName("TX"), std::nullopt);
    EXPECT_EQ(solver::ParseCardName(""), std::nullopt);
}

}  // namespace
