#include <memory>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "rules/Deals.h"

using rules::DeckSerialized;
using rules::SeededRandom;
using rules::SharedDraw;

namespace {

constexpr int SEED = 11;

// A shared source that answers from a script (call index -> value, `otherwise` for the
// rest) and records the bounds of every call.
struct ScriptedSource {
    explicit ScriptedSource(int otherwise, std::vector<std::pair<int, int>> script = {})
        : script(std::move(script)), otherwise(otherwise) {}

    std::vector<std::pair<int, int>> calls;
    std::vector<std::pair<int, int>> script;  // (call index, value)
    int otherwise;

    SharedDraw Draw() {
        return [this](int min, int max) {
            const int index = int(calls.size());
            calls.push_back({min, max});
            for (const auto& [at, value] : script)
                if (at == index) return value;
            return otherwise;
        };
    }
};

// How many draws the generator has made since it was seeded with SEED, told by the value
// it gives next.
int DrawsMade(SeededRandom rand) {
    const int next = rand.Next();
    SeededRandom fresh(SEED);
    for (int made = 0; made < 200; ++made)
        if (fresh.Next() == next) return made;
    return -1;
}

}  // namespace

// The threshold is complexity / 2.6 truncated: a position is picked when the shared draw
// falls below it. A draw at the threshold picks nothing and leaves the generator alone; a
// draw one below it picks all 51 positions, each taking one seeded partner.
TEST(MixFinalDeckTest, ComplexitySetsThePickingThreshold) {
    const std::pair<int, int> cases[] = {{2, 0},   {3, 1},   {13, 5},  {26, 10},
                                         {30, 11}, {40, 15}, {70, 26}, {100, 38}};
    const DeckSerialized base = rules::DealRandom(3);
    for (const auto& [complexity, t] : cases) {
        ScriptedSource atThreshold(t);
        DeckSerialized deck = base;
        SeededRandom rand(SEED);
        rules::MixFinalDeck(deck, complexity, rand, atThreshold.Draw());
        EXPECT_EQ(deck, base) << complexity;
        EXPECT_EQ(DrawsMade(rand), 0) << complexity;
        EXPECT_EQ(atThreshold.calls, (std::vector<std::pair<int, int>>(51, {0, 100}))) << complexity;
        if (t == 0) continue;

        ScriptedSource below(t - 1);
        rules::MixFinalDeck(deck, complexity, rand, below.Draw());
        EXPECT_NE(deck, base) << complexity;
        EXPECT_EQ(DrawsMade(rand), 51) << complexity;
    }
}

TEST(MixFinalDeckTest, LowComplexityLeavesTheDeckAlone) {
    const DeckSerialized base = rules::DealRandom(4);
    for (int complexity : {1, 0, -1, -1000}) {
        ScriptedSource source(0);  // would pick every position if asked
        DeckSerialized deck = base;
        SeededRandom rand(SEED);
        rules::MixFinalDeck(deck, complexity, rand, source.Draw());
        EXPECT_EQ(deck, base);
        EXPECT_TRUE(source.calls.empty());
        EXPECT_EQ(DrawsMade(rand), 0);
    }
}

// A picked position trades places with a seeded partner from the other half: 25-50 for
// the first half 0-24, 0-23 for the second half 25-50.
TEST(MixFinalDeckTest, PickedPositionTradesWithTheOtherHalf) {
    const DeckSerialized base = rules::DealRandom(5);
    for (int id : {0, 12, 24, 25, 40, 50}) {
        ScriptedSource source(99, {{id, 0}});
        DeckSerialized deck = base;
        SeededRandom rand(SEED);
        rules::MixFinalDeck(deck, 100, rand, source.Draw());

        SeededRandom reference(SEED);
        const int partner = id <= 24 ? reference.Next(25, 51) : reference.Next(0, 24);
        DeckSerialized expected = base;
        std::swap(expected[id], expected[partner]);
        EXPECT_EQ(deck, expected) << "position " << id << " with " << partner;
    }
}

TEST(MixFinalDeckTest, TopOfTheStockNeverMoves) {
    const DeckSerialized base = rules::DealRandom(6);
    DeckSerialized deck = base;
    SeededRandom rand(SEED);
    ScriptedSource everything(0);
    rules::MixFinalDeck(deck, 100, rand, everything.Draw());
    EXPECT_EQ(DrawsMade(rand), 51);
    EXPECT_EQ(deck[51], base[51]);

    // The same holds for whole deals, whatever the shared source picks.
    for (int seed = -500; seed <= 500; seed += 7) {
        auto source = [seed] {
            auto engine = std::make_shared<std::mt19937>(seed);
            return SharedDraw([engine](int min, int max) {
                return std::uniform_int_distribution<int>(min, max - 1)(*engine);
            });
        };
        EXPECT_EQ(rules::DealWinEasy(seed, 100, source())[51], rules::DealWinEasy(seed, 0, source())[51])
            << seed;
        EXPECT_EQ(rules::DealWinDraw3Hard(seed, 100, source())[51],
                  rules::DealWinDraw3Hard(seed, 0, source())[51])
            << seed;
    }
}
