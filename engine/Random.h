// The uniform random number source shared by the whole application. It is seeded once
// from the system and keeps running from draw to draw; no deal reseeds it.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    // An integer drawn uniformly from min to max - 1 (min when max <= min).
    static int Range(int min, int max);
    // A float drawn uniformly from min to max.
    static float Range(float min, float max);
    // Tests make the source repeatable.
    static void Seed(std::uint32_t seed);
};

}  // namespace engine
