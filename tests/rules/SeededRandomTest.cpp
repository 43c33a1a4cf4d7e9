#include <chrono>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "rules/SeededRandom.h"

using rules::SeededRandom;

namespace {

std::vector<int> FirstDraws(int seed, int count) {
    SeededRandom rand(seed);
    std::vector<int> draws;
    for (int k = 0; k < count; ++k) draws.push_back(rand.Next());
    return draws;
}

std::int32_t ClockMilliseconds() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

}  // namespace

TEST(SeededRandomTest, SeedZeroGivesThePinnedSequence) {
    EXPECT_EQ(FirstDraws(0, 4), (std::vector<int>{1559595546, 1755192844, 1649316166, 1198642031}));
}

// The seeding takes the absolute value, with the most negative seed read as the largest;
// a long run of draws also walks both indices through their wrap at 56 several times.
TEST(SeededRandomTest, MirroredSeedsShareTheirSequence) {
    const std::pair<int, int> cases[] = {
        {1, -1}, {7, -7}, {123456789, -123456789}, {INT_MAX, -INT_MAX}, {INT_MIN, INT_MAX},
    };
    for (const auto& [a, b] : cases) EXPECT_EQ(FirstDraws(a, 300), FirstDraws(b, 300)) << a << " and " << b;
    EXPECT_NE(FirstDraws(0, 4), FirstDraws(1, 4));
    EXPECT_NE(FirstDraws(INT_MAX, 4), FirstDraws(INT_MAX - 1, 4));
}

// Every kind of draw takes exactly one step of the generator, and the scaled draws are
// the raw step times 1 / (2^31 - 1), truncated.
TEST(SeededRandomTest, EachDrawTakesOneStepAndScalesIt) {
    const std::vector<int> raw = FirstDraws(0, 5);
    const double unit = 1.0 / 2147483647.0;
    SeededRandom rand(0);
    EXPECT_EQ(rand.Next(52), int(raw[0] * unit * 52));
    EXPECT_EQ(rand.Next(-10, 10), int(raw[1] * unit * 20) - 10);
    EXPECT_DOUBLE_EQ(rand.Sample(), raw[2] * unit);
    EXPECT_EQ(rand.Next(0), 0);
    EXPECT_EQ(rand.Next(), raw[4]);
}

TEST(SeededRandomTest, DrawsStayInTheirBounds) {
    SeededRandom rand(2024);
    for (int k = 0; k < 2000; ++k) {
        const double sample = rand.Sample();
        EXPECT_GE(sample, 0.0);
        EXPECT_LT(sample, 1.0);
        const int below = rand.Next(3);
        EXPECT_TRUE(below >= 0 && below < 3) << below;
        const int within = rand.Next(-5, 2);
        EXPECT_TRUE(within >= -5 && within < 2) << within;
        EXPECT_EQ(rand.Next(9, 9), 9);
        // The widest range does not overflow on its way back into int.
        const int wide = rand.Next(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
        EXPECT_GE(rand.Next(), 0);
    }
}

TEST(SeededRandomTest, ArgumentErrorsThrow) {
    SeededRandom rand(0);
    EXPECT_THROW(rand.Next(-1), std::invalid_argument);
    EXPECT_THROW(rand.Next(INT_MIN), std::invalid_argument);
    EXPECT_THROW(rand.Next(5, 4), std::invalid_argument);
    EXPECT_THROW(rand.Next(INT_MAX, INT_MIN), std::invalid_argument);
}

// The clock-seeded generator is the seeded one for the millisecond tick count at the
// moment it is made; the tick is bracketed by two readings of the same clock.
TEST(SeededRandomTest, FromClockSeedsWithTheMillisecondTick) {
    const std::int32_t before = ClockMilliseconds();
    SeededRandom clocked = SeededRandom::FromClock();
    const std::int32_t after = ClockMilliseconds();
    const int first = clocked.Next();
    // Counted in unsigned so that a tick count wrapping past INT_MAX is still a short walk.
    const std::uint32_t span = std::uint32_t(after) - std::uint32_t(before);
    bool matched = false;
    for (std::uint32_t k = 0; k <= span && !matched; ++k)
        matched = SeededRandom(std::int32_t(std::uint32_t(before) + k)).Next() == first;
    EXPECT_TRUE(matched) << "no tick between " << before << " and " << after;
}
