// Many short best-first looks for a win, each with its own random tie-break, restarted on
// a growing schedule (1, 1, 2, 1, 1, 2, 4, ... times a unit of positions). On the deals
// that one look takes millions of positions to win, most wins are lines that some look
// finds within its first few hundred positions, once the tie-break sends it the right way
// early: what one look misses there it seldom comes back to. The restarts keep nothing
// between them, so they prove nothing lost and their memory stays that of one short look.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "solver/BestFirst.h"

namespace solver::detail {

class Restarts {
public:
    using Progress = BestFirst::Progress;

    // `unit`: the positions of the shortest look.
    Restarts(const Position& position, std::uint64_t unit);

    // Runs looks until a win, `stateLimit` positions in all looks together, the deadline or
    // the cancel flag; a later call goes on with the look it stopped in. Exhausted when a
    // look saw every position it could reach: the others would see the same.
    Progress Run(std::uint64_t stateLimit, std::chrono::steady_clock::time_point deadline,
                 const std::atomic<bool>* cancel);

    const std::vector<Played>& Line() const { return _look.Line(); }
    // Positions searched by all looks so far.
    std::uint64_t States() const { return _spent + _look.States(); }

    // The n-th term (from 1) of the schedule: 1, 1, 2, 1, 1, 2, 4, 1, 1, 2, 1, 1, 2, 4, 8, ...
    static std::uint64_t Luby(std::uint64_t n);

private:
    BestFirst _look;
    std::uint64_t _unit;
    std::uint64_t _run = 1;
    std::uint64_t _spent = 0;  // by the looks before this one
};

}  // namespace solver::detail
