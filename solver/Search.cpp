#include "solver/Search.h"

#include "solver/DeadEnd.h"

namespace solver::detail {
namespace {

// The clock is read once in this many moves: often enough to stop within a millisecond.
constexpr std::uint32_t CLOCK_EVERY = 1024;

}  // namespace

Search::Search(const Position& position, bool plain)
    : _board(position),
      _table(0),
      _fileDuties(!position.drawThree || position.vegas) {
    _board.SetPlain(plain);
}

void Search::PlaySafeMoves() { detail::PlaySafeMoves(_board, _autos); }

void Search::RevertSafeMoves(std::size_t begin) { detail::RevertSafeMoves(_board, _autos, begin); }

void Search::TakeLine(const Move& lastMove, const Undo& lastUndo, std::size_t lastAutoBegin) {
    detail::TakeLine(_line, _frames, _autos, lastMove, lastUndo, lastAutoBegin);
}

// A position with a duty is passed over when the same position without the duty has been
// seen (that one can do all it can and more), or when it has been seen with the same duty.
// Drawing three without a limit, the duties are only those of shifts and emptied columns,
// and a position with one is reached again hardly ever (a few in ten thousand): such
// positions are not filed, which halves the table. Drawing one, cards laid from the talon
// and brought down from the foundations reach the same position with a duty again and
// again, and the table must hold them.
// A position is passed over, too, when it has been seen with its pointer earlier in its
// class, or (a pointer in class 0) in another class (Board::Level).
bool Search::IsNew() {
    const int level = _board.Level();
    if (_board.HasPointerClasses() && _board.PointerClass() == 0 &&
        (_table.Contains(_board.KeyInClass(1), 0) || _table.Contains(_board.KeyInClass(2), 0)))
        return false;
    if (!_board.HasDuty()) return _table.Insert(_board.Key(), level) != TranspositionTable::Visit::Seen;
    if (_table.Contains(_board.Key(), level)) return false;
    if (!_fileDuties) {
        ++_unfiled;
        return true;
    }
    return _table.Insert(_board.DutyKey(), level) != TranspositionTable::Visit::Seen;
}

bool Search::Begin() {
    _begun = true;
    PlaySafeMoves();
    if (_board.IsWon()) {
        for (const AutoMove& a : _autos) _line.push_back({a.move, a.undo.card});
        return true;
    }
    _table.Insert(_board.Key(), _board.Level());
    _frames.push_back({});
    if (!ProvenDead(_board)) _board.Generate(_moves);
    return false;
}

Search::Progress Search::Run(std::uint64_t stateLimit, std::chrono::steady_clock::time_point deadline,
                             const std::atomic<bool>* cancel) {
    if (!_begun && Begin()) return Progress::Won;
    while (!_frames.empty()) {
        Frame& frame = _frames.back();
        if (frame.next == _moves.size()) {
            _moves.resize(frame.movesBegin);
            RevertSafeMoves(frame.autoBegin);
            if (_frames.size() > 1) _board.Revert(frame.move, frame.undo);
            _frames.pop_back();
            continue;
        }
        if (cancel && cancel->load(std::memory_order_relaxed)) return Progress::Cancelled;
        if (States() >= stateLimit) return Progress::Paused;
        if (++_ticks % CLOCK_EVERY == 0 && std::chrono::steady_clock::now() >= deadline)
            return Progress::Paused;

        const Move move = _moves[frame.next++];
        // The next move's position is looked up in the table soon after this one's, mostly:
        // most moves lead to a position seen before, and the walk comes straight back.
        if (frame.next < _moves.size()) _table.Prefetch(_board.KeyAfter(_moves[frame.next]));
        Undo undo;
        _board.Do(move, undo);
        const std::size_t autoBegin = _autos.size();
        PlaySafeMoves();
        if (_board.IsWon()) {
            TakeLine(move, undo, autoBegin);
            return Progress::Won;
        }
        if (!IsNew() || (MayHaveDied(move, undo) && ProvenDead(_board))) {
            RevertSafeMoves(autoBegin);
            _board.Revert(move, undo);
            continue;
        }
        const auto movesBegin = std::uint32_t(_moves.size());
        _board.Generate(_moves);
        _frames.push_back({move, undo, std::uint32_t(autoBegin), movesBegin, movesBegin});
    }
    return Progress::Exhausted;
}

}  // namespace solver::detail
