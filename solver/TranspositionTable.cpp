/*
 * A hash set of position keys in one flat array, open-addressed with linear probing. Each slot
 * packs a key's upper bits with a level in the low bits, and zero marks a free slot. A key counts
 * as seen only at its stored level or a lower one.
 */
#include "solver/TranspositionTable.h"

#include <algorithm>

namespace solver::detail {
namespace {

constexpr std::uint64_t FIRST_SIZE = 1u << 14;
constexpr std::uint64_t LOW = (std::uint64_t(1) << TranspositionTable::LEVEL_BITS) - 1;

// Adding one to the level keeps a used slot from being zero, even for key 0.
std::uint64_t Slot(std::uint64_t key, int level) {
    return (key & ~LOW) | std::uint64_t(std::clamp(level, 0, TranspositionTable::MAX_LEVEL) + 1);
}

}  // namespace

TranspositionTable::TranspositionTable(std::uint64_t maxEntries) : _maxEntries(maxEntries) {
    _slots.assign(FIRST_SIZE, 0);
    _mask = FIRST_SIZE - 1;
}

void TranspositionTable::Grow() {
    std::vector<std::uint64_t> old(_slots.size() * 2, 0);
    // After the swap, old holds the entries and _slots the zeroed array of twice the size. The
    // size stays a power of two, as the mask needs.
    old.swap(_slots);
    _mask = _slots.size() - 1;
    for (std::uint64_t slot : old) {
        if (slot == 0) continue;
        std::uint64_t i = (slot >> LEVEL_BITS) & _mask;
        while (_slots[i] != 0) i = (i + 1) & _mask;
        _slots[i] = slot;
    }
}

bool TranspositionTable::Contains(std::uint64_t key, int level) const {
    const std::uint64_t slot = Slot(key, level);
    for (std::uint64_t i = (key >> LEVEL_BITS) & _mask; _slots[i] != 0; i = (i + 1) & _mask)
        if ((_slots[i] & ~LOW) == (key & ~LOW)) return (_slots[i] & LOW) >= (slot & LOW);
    return false;
}

TranspositionTable::Visit TranspositionTable::Insert(std::uint64_t key, int level) {
    const std::uint64_t slot = Slot(key, level);
    std::uint64_t i = (key >> LEVEL_BITS) & _mask;
    while (_slots[i] != 0) {
        if ((_slots[i] & ~LOW) == (key & ~LOW)) {
            if ((_slots[i] & LOW) >= (slot & LOW)) return Visit::Seen;
            // A higher level replaces the lower one in place, so the count stays.
            _slots[i] = slot;
            return Visit::Better;
        }
        i = (i + 1) & _mask;
    }
    _slots[i] = slot;
    ++_count;
    // Kept at most half full, so that a probe ends after a slot or two.
    if (_count * 2 > _slots.size()) Grow();
    return Visit::New;
}

}  // namespace solver::detail
