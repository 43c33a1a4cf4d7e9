/*
 * Both ranges and the seeding share one generator, created on first use.
 */
#include "engine/Random.h"

#include <random>

namespace engine {
namespace {

std::mt19937& Source() {
    static std::mt19937 source{std::random_device{}()};
    return source;
}

}  // namespace

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // This distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, max - 1)(Source());
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(Source());
}

void Random::Seed(std::uint32_t seed) { Source().seed(seed); }

}  // namespace engine
