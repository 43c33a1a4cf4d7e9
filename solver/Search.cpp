#include "solver/Search.h"

namespace solver::detail {
namespace {

// The clock is read once in this many moves: often enough to stop within a millisecond.
constexpr std::uint32_t CLOCK_EVERY = 1024;

}  // namespace

Search::Search(const Position& position, bool plain) : _board(position), _table(0) { _board.SetPlain(plain); }

void Search::PlaySafeMoves() {
    Move move;
    while (_board.FindSafeMove(move)) {
        AutoMove played{move, {}};
        _board.Do(move, played.undo);
        _autos.push_back(played);
    }
}

void Search::RevertSafeMoves(std::size_t begin) {
    while (_autos.size() > begin) {
        _board.Revert(_autos.back().move, _autos.back().undo);
        _autos.pop_back();
    }
}

void Search::TakeLine(const Move& lastMove, const Undo& lastUndo, std::size_t lastAutoBegin) {
    _line.clear();
    const auto takeAutos = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) _line.push_back({_autos[i].move, _autos[i].undo.card});
    };
    for (std::size_t f = 0; f < _frames.size(); ++f) {
        if (f > 0) _line.push_back({_frames[f].move, _frames[f].undo.card});
        const std::size_t end = f + 1 < _frames.size() ? _frames[f + 1].autoBegin : lastAutoBegin;
        takeAutos(_frames[f].autoBegin, end);
    }
    _line.push_back({lastMove, lastUndo.card});
    takeAutos(lastAutoBegin, _autos.size());
}

// A position with a duty is passed over when the same position without the duty has been
// seen (that one can do all it can and more), or when it has been seen with the same duty.
bool Search::IsNew() {
    const int left = _board.TurnOversLeft();
    if (!_board.HasDuty()) return _table.Insert(_board.Key(), left) != TranspositionTable::Visit::Seen;
    if (_table.Contains(_board.Key(), left)) return false;
    return _table.Insert(_board.DutyKey(), left) != TranspositionTable::Visit::Seen;
}

bool Search::Begin() {
    _begun = true;
    PlaySafeMoves();
    if (_board.IsWon()) {
        for (const AutoMove& a : _autos) _line.push_back({a.move, a.undo.card});
        return true;
    }
    _table.Insert(_board.Key(), _board.TurnOversLeft());
    _frames.push_back({});
    _board.Generate(_moves);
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
        Undo undo;
        _board.Do(move, undo);
        const std::size_t autoBegin = _autos.size();
        PlaySafeMoves();
        if (_board.IsWon()) {
            TakeLine(move, undo, autoBegin);
            return Progress::Won;
        }
        if (!IsNew()) {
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
