#include "rules/SeededRandom.h"

#include <chrono>
#include <stdexcept>

namespace rules {
namespace {

constexpr std::int32_t M = 2147483647;  // 2^31 - 1
constexpr std::int32_t SEED_BASE = 161803398;
// The second index starts 21 behind the first rather than the textbook 31: the deals of
// every stored seed depend on it.
constexpr int J_START = 21;

// The generator's arithmetic is 32-bit two's complement with wrap-around. Doing it in
// unsigned keeps the overflow defined; the conversion back is modular since C++20.
std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace

SeededRandom::SeededRandom(int seed) {
    const std::int32_t t = seed == INT32_MIN ? M : (seed < 0 ? -seed : seed);
    std::int32_t a = SEED_BASE - t;
    _s[55] = a;
    std::int32_t b = 1;
    for (int k = 1; k < 55; ++k) {
        const int x = (21 * k) % 55;
        _s[x] = b;
        b = WrapSub(a, b);
        if (b < 0) b += M;
        a = _s[x];
    }
    for (int round = 0; round < 4; ++round) {
        for (int k = 1; k < 56; ++k) {
            _s[k] = WrapSub(_s[k], _s[1 + (k + 30) % 55]);
            if (_s[k] < 0) _s[k] += M;
        }
    }
    _i = 0;
    _j = J_START;
}

SeededRandom SeededRandom::FromClock() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    return SeededRandom(static_cast<std::int32_t>(static_cast<std::uint32_t>(ms)));
}

std::int32_t SeededRandom::InternalSample() {
    if (++_i >= 56) _i = 1;
    if (++_j >= 56) _j = 1;
    std::int32_t r = WrapSub(_s[_i], _s[_j]);
    if (r == M) r = M - 1;
    if (r < 0) r += M;
    _s[_i] = r;
    return r;
}

double SeededRandom::Sample() { return InternalSample() * (1.0 / M); }

int SeededRandom::Next() { return InternalSample(); }

int SeededRandom::Next(int max) {
    if (max < 0) throw std::invalid_argument("SeededRandom::Next: max must not be negative");
    return static_cast<int>(Sample() * max);
}

int SeededRandom::Next(int min, int max) {
    if (min > max) throw std::invalid_argument("SeededRandom::Next: min must not exceed max");
    // The width can reach 2^32 - 1, so it is held in 64 bits; the scaled sample stays
    // below it, and adding min brings the result back into min..max - 1.
    const std::int64_t range = static_cast<std::int64_t>(max) - min;
    return static_cast<int>(static_cast<std::int64_t>(Sample() * static_cast<double>(range)) + min);
}

}  // namespace rules
