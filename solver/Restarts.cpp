#include "solver/Restarts.h"

#include <algorithm>

namespace solver::detail {
namespace {

// The random part of a look's priority: up to three face-down cards' worth, so that looks
// part ways early and often. Within a second, with up to 8, 12 and 20: drawing three 95.2,
// 95.6 and 95.0 % of the random deals decided; with up to 3 (and a cost for cards buried under
// higher cards of their suit, which no longer helped once the looks took a larger random
// part) 95.0 %.
constexpr int JITTER = 12;

BestFirst::Order LookOrder(std::uint64_t seed) {
    BestFirst::Order order;
    order.jitter = JITTER;
    order.seed = seed;
    // Drawing three, on seeds 1 to 2000 within a second, 59 deals were left undecided
    // without the dead-end test and 55 with it; drawing one 20 and 19.
    order.askDeadEnd = true;
    return order;
}

}  // namespace

std::uint64_t Restarts::Luby(std::uint64_t n) {
    // Where n ends a block of 2^k - 1 terms, the term is 2^(k-1); otherwise the sequence
    // repeats from the start within the block.
    for (;;) {
        std::uint64_t size = 1;  // 2^k - 1, the first block size that holds n
        while (size < n) size = 2 * size + 1;
        if (size == n) return (size + 1) / 2;
        n -= size / 2;
    }
}

Restarts::Restarts(const Position& position, std::uint64_t unit)
    : _look(position, true, LookOrder(1)), _unit(std::max<std::uint64_t>(unit, 1)) {}

Restarts::Progress Restarts::Run(std::uint64_t stateLimit, std::chrono::steady_clock::time_point deadline,
                                 const std::atomic<bool>* cancel) {
    for (;;) {
        if (States() >= stateLimit) return Progress::Paused;
        const std::uint64_t budget = _unit * Luby(_run);
        const std::uint64_t limit = std::min(budget, stateLimit - _spent);
        const Progress p = _look.Run(limit, deadline, cancel);
        if (p != Progress::Paused) return p;
        if (_look.States() < budget) return Progress::Paused;  // stopped by the caller's limits
        _spent += _look.States();
        ++_run;
        _look.Restart(_run);
    }
}

}  // namespace solver::detail
