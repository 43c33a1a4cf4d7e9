// The seeded generator behind every deal: a subtractive generator (after Knuth, as in the
// classic ran3) with a fixed seeding and scaling, so that a seed gives the same numbers on
// every device and every build. Saved games, daily challenges and replays store only the
// seed, so the sequence below must never change.
#pragma once

#include <array>
#include <cstdint>

namespace rules {

class SeededRandom {
public:
    // Seeds s and -s give the same sequence; the most negative seed reads as the largest.
    explicit SeededRandom(int seed);

    // Seeded with the millisecond tick count of the steady clock, truncated to 32 bits.
    static SeededRandom FromClock();

    // 0 <= result < 1, from one step of the generator.
    double Sample();
    // 0 to 2147483646.
    int Next();
    // 0 to max - 1 (0 when max is 0); throws std::invalid_argument for a negative max.
    int Next(int max);
    // min to max - 1 (min when they are equal); throws std::invalid_argument when min > max.
    int Next(int min, int max);

private:
    // One step of the generator: 0 <= result < 2147483647.
    std::int32_t InternalSample();

    std::array<std::int32_t, 56> _s{};  // entries 1 to 55 take part
    int _i = 0;
    int _j = 0;
};

}  // namespace rules
