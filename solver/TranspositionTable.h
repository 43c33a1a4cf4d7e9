// The positions the search has seen: an open-addressed table of 64-bit hashes that doubles
// as it fills. With each hash it keeps the most turn-overs any visit had left (0-2 in Vegas
// games), since a position with more of them left can do all that one with fewer can.
#pragma once

#include <cstdint>
#include <vector>

namespace solver::detail {

class TranspositionTable {
public:
    enum class Visit { New, Better, Seen };

    // `maxEntries` 0 for no limit.
    explicit TranspositionTable(std::uint64_t maxEntries);

    // Records a visit with `turnOversLeft` (taken as at most 2) and says whether the search
    // should go on from the position.
    Visit Insert(std::uint64_t key, int turnOversLeft);

    // Seen before with at least that many turn-overs left; records nothing.
    bool Contains(std::uint64_t key, int turnOversLeft) const;

    // Starts fetching the slot a lookup of `key` reads first: the lookup, a moment later,
    // then need not wait for memory.
    void Prefetch(std::uint64_t key) const { __builtin_prefetch(&_slots[(key >> 2) & _mask]); }

    std::uint64_t Count() const { return _count; }
    bool IsFull() const { return _maxEntries != 0 && _count >= _maxEntries; }

private:
    void Grow();

    std::vector<std::uint64_t> _slots;
    std::uint64_t _mask = 0;
    std::uint64_t _count = 0;
    std::uint64_t _maxEntries = 0;
};

}  // namespace solver::detail
