#include "solver/TranspositionTable.h"

#include <algorithm>

namespace solver::detail {
namespace {

constexpr std::uint64_t FIRST_SIZE = 1u << 14;
// The low two bits of a slot hold the turn-overs left plus one, so that 0 is an empty slot.
constexpr std::uint64_t LOW = 3;

std::uint64_t Slot(std::uint64_t key, int turnOversLeft) {
    return (key & ~LOW) | std::uint64_t(std::clamp(turnOversLeft, 0, 2) + 1);
}

}  // namespace

TranspositionTable::TranspositionTable(std::uint64_t maxEntries) : _maxEntries(maxEntries) {
    _slots.assign(FIRST_SIZE, 0);
    _mask = FIRST_SIZE - 1;
}

void TranspositionTable::Grow() {
    std::vector<std::uint64_t> old(_slots.size() * 2, 0);
    old.swap(_slots);
    _mask = _slots.size() - 1;
    for (std::uint64_t slot : old) {
        if (slot == 0) continue;
        std::uint64_t i = (slot >> 2) & _mask;
        while (_slots[i] != 0) i = (i + 1) & _mask;
        _slots[i] = slot;
    }
}

bool TranspositionTable::Contains(std::uint64_t key, int turnOversLeft) const {
    const std::uint64_t slot = Slot(key, turnOversLeft);
    for (std::uint64_t i = (key >> 2) & _mask; _slots[i] != 0; i = (i + 1) & _mask)
        if ((_slots[i] & ~LOW) == (key & ~LOW)) return (_slots[i] & LOW) >= (slot & LOW);
    return false;
}

TranspositionTable::Visit TranspositionTable::Insert(std::uint64_t key, int turnOversLeft) {
    const std::uint64_t slot = Slot(key, turnOversLeft);
    std::uint64_t i = (key >> 2) & _mask;
    while (_slots[i] != 0) {
        if ((_slots[i] & ~LOW) == (key & ~LOW)) {
            if ((_slots[i] & LOW) >= (slot & LOW)) return Visit::Seen;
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
