#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "rules/Deals.h"

using rules::CardSerialized;
using rules::DeckSerialized;
using rules::SharedDraw;

namespace {

constexpr int TABLEAU = 28;
constexpr int SEVEN = 6;
constexpr int EIGHT = 7;

// "QD" is the Queen of Diamonds, "TC" the Ten of Clubs.
CardSerialized C(const std::string& text) {
    const std::string ranks = "A23456789TJQK";
    const std::string suits = "CDHS";
    return {int(ranks.find(text[0])), int(suits.find(text[1]))};
}

std::vector<CardSerialized> Cards(std::initializer_list<const char*> texts) {
    std::vector<CardSerialized> cards;
    for (const char* t : texts) cards.push_back(C(t));
    return cards;
}

std::vector<CardSerialized> Slice(const DeckSerialized& deck, int from, int to) {
    return {deck.cardsSerialized.begin() + from, deck.cardsSerialized.begin() + to};
}

// Shared sources the tests can repeat: always the lowest value, always the highest, and a
// seeded stream that stands in for the application's own.
SharedDraw Lowest() {
    return [](int min, int) { return min; };
}
SharedDraw Highest() {
    return [](int, int max) { return max - 1; };
}
SharedDraw Stream(std::uint32_t seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine](int min, int max) { return std::uniform_int_distribution<int>(min, max - 1)(*engine); };
}
// Leaves the draw-three stock order as it is: the i-th draw returns i.
SharedDraw Identity() {
    auto calls = std::make_shared<int>(0);
    return [calls](int min, int max) { return std::clamp((*calls)++, min, max - 1); };
}

void ExpectFullDeck(const DeckSerialized& deck, const std::string& what) {
    ASSERT_EQ(deck.cardsSerialized.size(), 52u) << what;
    std::set<std::pair<int, int>> seen;
    for (const CardSerialized& card : deck.cardsSerialized) {
        EXPECT_TRUE(card.number >= 0 && card.number < 13 && card.suit >= 0 && card.suit < 4) << what;
        seen.insert({card.number, card.suit});
    }
    EXPECT_EQ(seen.size(), 52u) << what;
    EXPECT_TRUE(rules::CheckDeckLines(deck).empty()) << what;
}

}  // namespace

TEST(DealsTest, RandomDealsArePinnedBySeed) {
    const DeckSerialized zero = rules::DealRandom(0);
    EXPECT_EQ(Slice(zero, 0, 4), Cards({"QD", "JC", "AS", "3C"}));
    EXPECT_EQ(zero[51], C("8C"));
    const DeckSerialized one = rules::DealRandom(1);
    EXPECT_EQ(one[0], C("3S"));
    EXPECT_EQ(one[51], C("KD"));
    EXPECT_EQ(rules::DealRandom(0), zero);
    EXPECT_EQ(rules::DealRandom(-1), one);
}

TEST(DealsTest, DrawOneWinnableDealIsPinnedBySeed) {
    for (int complexity : {0, 2}) {
        for (const SharedDraw& shared : {Lowest(), Highest(), Stream(7)}) {
            const DeckSerialized deck = rules::DealWinEasy(0, complexity, shared);
            EXPECT_EQ(Slice(deck, 0, 7), Cards({"KH", "KS", "KC", "QS", "JS", "KD", "QH"})) << complexity;
            EXPECT_EQ(deck[27], C("8C")) << complexity;
            EXPECT_EQ(deck[28], C("4C")) << complexity;
            EXPECT_EQ(deck[51], C("3H")) << complexity;
        }
    }
}

// Built backwards from finished foundations: the tableau takes each suit from its King
// down, and the stock gets what is left, so every stock card of a suit ranks below every
// tableau card of that suit. Below complexity 3 nothing mixes it.
TEST(DealsTest, DrawOneWinnableDealsRunDownEachSuit) {
    for (int seed = -300; seed <= 300; seed += 3) {
        for (int complexity : {0, 1, 2}) {
            const DeckSerialized deck = rules::DealWinEasy(seed, complexity, Stream(seed));
            EXPECT_EQ(deck, rules::DealWinEasy(seed, complexity, Highest())) << seed;
            int lowestInTableau[4] = {13, 13, 13, 13};
            for (int p = 0; p < TABLEAU; ++p) {
                const CardSerialized card = deck[p];
                EXPECT_LT(card.number, lowestInTableau[card.suit]) << "seed " << seed << " position " << p;
                lowestInTableau[card.suit] = card.number;
            }
            for (int p = TABLEAU; p < 52; ++p)
                EXPECT_LT(deck[p].number, lowestInTableau[deck[p].suit])
                    << "seed " << seed << " position " << p;
        }
    }
}

TEST(DealsTest, DrawThreeWinnableDealIsPinnedBySeed) {
    std::set<std::pair<int, int>> highCards;
    for (int number = EIGHT; number < 13; ++number)
        for (int suit = 0; suit < 4; ++suit) highCards.insert({number, suit});
    for (const SharedDraw& shared : {Lowest(), Highest(), Identity(), Stream(1), Stream(99)}) {
        const DeckSerialized deck = rules::DealWinDraw3Hard(0, 0, shared);
        EXPECT_EQ(Slice(deck, 0, 7), Cards({"7D", "6D", "3C", "3S", "2C", "AH", "2D"}));
        EXPECT_EQ(deck[27], C("6H"));
        std::set<std::pair<int, int>> stock;
        for (int p = TABLEAU; p < 52; ++p) stock.insert({deck[p].number, deck[p].suit});
        EXPECT_EQ(stock, highCards);
    }
}

TEST(DealsTest, DrawThreeWinnableDealsSplitLowFromHighCards) {
    for (int seed = -300; seed <= 300; seed += 3) {
        for (int complexity : {0, 1, 2}) {
            const DeckSerialized deck = rules::DealWinDraw3Hard(seed, complexity, Stream(seed));
            for (int p = 0; p < 52; ++p) {
                if (p < TABLEAU)
                    EXPECT_LE(deck[p].number, SEVEN) << "seed " << seed << " position " << p;
                else
                    EXPECT_GE(deck[p].number, EIGHT) << "seed " << seed << " position " << p;
            }
            // The tableau depends on the seed alone.
            EXPECT_EQ(Slice(deck, 0, TABLEAU),
                      Slice(rules::DealWinDraw3Hard(seed, complexity, Lowest()), 0, TABLEAU));
        }
    }
}

// With the shared source leaving it alone, the stock is laid in the fixed order of its
// drawing: entry q of the stock is drawn card 7, 13, 12, 6, ... and the cards were drawn
// from each suit's King down. So ordering one suit's stock cards by when they were drawn
// must give King, Queen, Jack, Ten, Nine, Eight.
TEST(DealsTest, DrawThreeStockFollowsTheFixedOrder) {
    const int order[24] = {7, 13, 12, 6, 17, 16, 5, 11, 19, 4, 21, 10,
                           3, 15, 20, 2, 9,  18, 1, 14, 8,  0, 22, 23};
    for (int seed : {0, 1, 42, -77, 100000}) {
        const DeckSerialized deck = rules::DealWinDraw3Hard(seed, 0, Identity());
        std::vector<std::pair<int, int>> drawnWhen[4];  // (drawing index, number) per suit
        for (int q = 0; q < 24; ++q)
            drawnWhen[deck[TABLEAU + q].suit].push_back({order[q], deck[TABLEAU + q].number});
        for (auto& suit : drawnWhen) {
            std::sort(suit.begin(), suit.end());
            std::vector<int> numbers;
            for (const auto& [when, number] : suit) numbers.push_back(number);
            EXPECT_EQ(numbers, (std::vector<int>{12, 11, 10, 9, 8, 7})) << "seed " << seed;
        }
        EXPECT_NE(Slice(deck, TABLEAU, 52), Slice(rules::DealWinDraw3Hard(seed, 0, Stream(5)), TABLEAU, 52));
    }
}

TEST(DealsTest, EveryDealHoldsEachCardOnce) {
    for (int seed = -2000; seed <= 2000; seed += 37) {
        ExpectFullDeck(rules::DealRandom(seed), "random " + std::to_string(seed));
        for (int complexity : {0, 3, 40, 100, 1000}) {
            const std::string what = std::to_string(seed) + " at " + std::to_string(complexity);
            ExpectFullDeck(rules::DealWinEasy(seed, complexity, Stream(seed)), "easy " + what);
            ExpectFullDeck(rules::DealWinDraw3Hard(seed, complexity, Stream(seed)), "hard " + what);
        }
    }
    for (int seed : {INT32_MIN, INT32_MAX}) {
        ExpectFullDeck(rules::DealRandom(seed), "random extreme");
        ExpectFullDeck(rules::DealWinEasy(seed, 100, Lowest()), "easy extreme");
        ExpectFullDeck(rules::DealWinDraw3Hard(seed, 100, Highest()), "hard extreme");
    }
}

TEST(CheckDeckLinesTest, OneLinePerDuplicatePair) {
    const std::string prefix = "Error! In the deck 2 copies of card: ";
    DeckSerialized deck = rules::DealRandom(0);
    EXPECT_TRUE(rules::CheckDeckLines(deck).empty());
    std::vector<int> others;  // positions holding neither card that gets copied
    for (int p = 0; p < 52; ++p)
        if (deck[p] != C("AH") && deck[p] != C("KS")) others.push_back(p);

    deck[others[0]] = C("AH");
    EXPECT_EQ(rules::CheckDeckLines(deck), (std::vector<std::string>{prefix + "Ace   Hearts"}));
    // Three copies make three pairs.
    deck[others[1]] = C("AH");
    EXPECT_EQ(rules::CheckDeckLines(deck), std::vector<std::string>(3, prefix + "Ace   Hearts"));
    deck[others[2]] = C("KS");
    const std::vector<std::string> lines = rules::CheckDeckLines(deck);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), prefix + "Ace   Hearts"), 3);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), prefix + "King   Spades"), 1);
    EXPECT_EQ(lines.size(), 4u);
}

TEST(CheckDeckLinesTest, NamesEveryNumberAndSuit) {
    const char* numbers[] = {"Ace",   "Two",  "Three", "Four", "Five",  "Six", "Seven",
                             "Eight", "Nine", "Ten",   "Jack", "Queen", "King"};
    for (int n = 0; n < 13; ++n) EXPECT_EQ(rules::NumberName(n), numbers[n]);
    const char* suits[] = {"Clubs", "Diamonds", "Hearts", "Spades"};
    for (int s = 0; s < 4; ++s) EXPECT_EQ(rules::SuitName(s), suits[s]);
    EXPECT_EQ(rules::NumberName(13), "13");
    EXPECT_EQ(rules::SuitName(-1), "-1");
}
