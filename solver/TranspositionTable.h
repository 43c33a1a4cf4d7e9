// The positions the search has seen: an open-addressed table of 64-bit hashes that doubles
// as it fills. With each hash it keeps the highest "level" any visit had (Board::Level: the
// turn-overs left in Vegas games, how early the waste's pointer stands drawing three), since
// a position at a higher level can do all that one at a lower level can.
#pragma once

#include <cstdint>
#include <vector>

namespace solver::detail {

class TranspositionTable {
public:
    // The low bits of a slot hold its level plus one, so that 0 is an empty slot.
    static constexpr int LEVEL_BITS = 5;
    enum class Visit { New, Better, Seen };

    // `maxEntries` 0 for no limit.
    explicit TranspositionTable(std::uint64_t maxEntries);

    // The levels a slot can hold: 0 to MAX_LEVEL.
    static constexpr int MAX_LEVEL = 30;

    // Records a visit at `level` and says whether the search should go on from the position.
    Visit Insert(std::uint64_t key, int level);

    // Seen before at that level or higher; records nothing.
    bool Contains(std::uint64_t key, int level) const;

    // Starts fetching the slot a lookup of `key` reads first: the lookup, a moment later,
    // then need not wait for memory.
    void Prefetch(std::uint64_t key) const { __builtin_prefetch(&_slots[(key >> LEVEL_BITS) & _mask]); }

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
