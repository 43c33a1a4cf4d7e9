/*
 * Run takes the best open position, has GoTo bring the board there, and tries each move followed
 * by the safe moves, filing new positions before taking the move back. The board, _path and _autos
 * must change together: each frame's autoBegin marks where the safe moves after its move start in
 * _autos. The position being expanded and its next move are kept in members, so a paused Run can
 * be taken up again, while Restart clears them.
 */
#include "solver/BestFirst.h"

#include "solver/DeadEnd.h"

namespace solver::detail {
namespace {

constexpr std::uint32_t CLOCK_EVERY = 256;
constexpr int PRIORITIES = 512;
// Other weights (and the talon's length as a third term) were tried on a thousand random
// deals; none found more wins within a second.
constexpr int FACE_DOWN_WEIGHT = 4;

}  // namespace

BestFirst::BestFirst(const Position& position, bool streamlined, const Order& order)
    : _board(position), _start(position), _order(order), _table(0) {
    _board.SetStreamlined(streamlined);
    _start.SetStreamlined(streamlined);
    _open.resize(PRIORITIES);
    Restart(order.seed);
}

void BestFirst::Restart(std::uint64_t seed) {
    _board = _start;
    constexpr std::uint64_t ODD = 0x2545F4914F6CDD1DULL;
    _random = seed * 0x9E3779B97F4A7C15ULL + ODD;
    if (_random == 0) _random = ODD;  // xorshift would stay at 0
    // Positions filed by the former look would otherwise count as seen and be left out of this
    // one.
    _table = TranspositionTable(0);
    _nodes.clear();
    for (auto& open : _open) open.clear();
    _lowest = 0;
    _path.clear();
    _autos.clear();
    _line.clear();
    _begun = false;
    _expanding = false;
}

// Lower is better. With 21 cards face down and none home it is 4 * 21 + 52 = 136; turning one up
// takes off 4, sending one home takes off 1. A jitter of 3 adds 0 to 3.
int BestFirst::Priority() {
    // A face-down card costs more than a card not yet home: turning them over is what wins.
    int p = FACE_DOWN_WEIGHT * _board.FaceDownCount() + (CARDS - _board.HomeCount());
    if (_order.jitter > 0) {
        _random ^= _random << 13;
        _random ^= _random >> 7;
        _random ^= _random << 17;
        p += int(_random % std::uint64_t(_order.jitter + 1));
    }
    return p < PRIORITIES ? p : PRIORITIES - 1;
}

void BestFirst::PlaySafeMoves() { detail::PlaySafeMoves(_board, _autos); }

void BestFirst::RevertSafeMoves(std::size_t begin) { detail::RevertSafeMoves(_board, _autos, begin); }

void BestFirst::GoTo(std::uint32_t node) {
    // Up from the node to the first position on the board's path: their common ancestor.
    _chain.clear();
    // With nodes 0, 1, 2 on the path and node 3 another child of 1, node 3 goes into the chain
    // because _path[2] holds 2. Node 1 matches at depth 1, so two frames are kept, 2 is undone and
    // 3 is played. The root stays on the path, so the climb ends.
    std::uint32_t n = node;
    for (;;) {
        const std::size_t depth = _nodes[n].depth;
        if (depth < _path.size() && _path[depth].node == n) break;
        _chain.push_back(n);
        n = _nodes[n].parent;
    }
    const std::size_t keep = std::size_t(_nodes[n].depth) + 1;
    // Last played, first undone: the safe moves came after the frame's move, so they go back
    // before it.
    while (_path.size() > keep) {
        const Frame& f = _path.back();
        RevertSafeMoves(f.autoBegin);
        _board.Revert(f.move, f.undo);
        _path.pop_back();
    }
    for (auto it = _chain.rbegin(); it != _chain.rend(); ++it) {
        Frame f{*it, _nodes[*it].move, {}, 0};
        _board.Do(f.move, f.undo);
        f.autoBegin = std::uint32_t(_autos.size());
        PlaySafeMoves();
        _path.push_back(f);
    }
}

void BestFirst::Push(std::uint32_t node, int priority) {
    _open[std::size_t(priority)].push_back(node);
    // Buckets below _lowest are empty, which lets PopBest begin its scan there.
    if (std::size_t(priority) < _lowest) _lowest = std::size_t(priority);
}

bool BestFirst::PopBest(std::uint32_t& node) {
    while (_lowest < _open.size() && _open[_lowest].empty()) ++_lowest;
    if (_lowest == _open.size()) return false;
    node = _open[_lowest].back();
    _open[_lowest].pop_back();
    return true;
}

void BestFirst::TakeLine(const Move& lastMove, const Undo& lastUndo, std::size_t lastAutoBegin) {
    detail::TakeLine(_line, _path, _autos, lastMove, lastUndo, lastAutoBegin);
}

bool BestFirst::Begin() {
    _begun = true;
    PlaySafeMoves();
    if (_board.IsWon()) {
        for (const AutoMove& a : _autos) _line.push_back({a.move, a.undo.card});
        return true;
    }
    _table.Insert(_board.Key(), _board.Level());
    _nodes.push_back({});
    _path.push_back({0, {}, {}, 0});
    _lowest = _open.size();
    Push(0, Priority());
    return false;
}

BestFirst::Progress BestFirst::Run(std::uint64_t stateLimit, std::chrono::steady_clock::time_point deadline,
                                   const std::atomic<bool>* cancel) {
    if (!_begun && Begin()) return Progress::Won;
    for (;;) {
        if (!_expanding) {
            if (!PopBest(_expanded)) return Progress::Exhausted;
            GoTo(_expanded);
            _moves.clear();
            _board.Generate(_moves);
            _next = 0;
            _expanding = true;
        }
        const auto depth = std::uint16_t(_nodes[_expanded].depth + 1);
        while (_next < _moves.size()) {
            // The stops come before _next advances and before the board is touched, so a later Run
            // goes on with this very move.
            if (cancel && cancel->load(std::memory_order_relaxed)) return Progress::Cancelled;
            if (_nodes.size() >= stateLimit) return Progress::Paused;
            if (++_ticks % CLOCK_EVERY == 0 && std::chrono::steady_clock::now() >= deadline)
                return Progress::Paused;
            const Move move = _moves[_next++];
            Undo undo;
            _board.Do(move, undo);
            const std::size_t autoBegin = _autos.size();
            PlaySafeMoves();
            if (_board.IsWon()) {
                TakeLine(move, undo, autoBegin);
                return Progress::Won;
            }
            bool fresh;
            // A position with a duty is dropped if the table already holds the same one without.
            // It is filed under its duty key only, so that reaching it later without a duty still
            // counts as new.
            if (!_board.HasDuty()) {
                fresh =
                    _table.Insert(_board.Key(), _board.Level()) != TranspositionTable::Visit::Seen;
            } else {
                // As in the depth-first search.
                fresh = !_table.Contains(_board.Key(), _board.Level()) &&
                        _table.Insert(_board.DutyKey(), _board.Level()) !=
                            TranspositionTable::Visit::Seen;
            }
            // The dead-end proof comes last, for fresh positions only. A position proven dead
            // stays in the table, so meeting it again does not repeat the proof.
            if (fresh && _order.askDeadEnd && MayHaveDied(move, undo) && ProvenDead(_board)) fresh = false;
            if (fresh) {
                _nodes.push_back({_expanded, depth, move});
                // Priority reads the board, so this must come before the move is taken back.
                Push(std::uint32_t(_nodes.size() - 1), Priority());
            }
            RevertSafeMoves(autoBegin);
            _board.Revert(move, undo);
        }
        _expanding = false;
    }
}

}  // namespace solver::detail
