// The search that looks for a win first: best-first over the positions found so far, the
// one with the fewest face-down cards and the most cards home taken next, so that a move
// that leads nowhere is not followed to its end before another is tried. Positions are kept
// as the move that reached them from their parent; the board walks the tree from one to
// the next, undoing up to their common ancestor and replaying down. Finding no win proves
// nothing here (the board may be streamlined): the depth-first search gives the proofs.
#pragma once

#include <atomic>
#include <chrono>
#include <vector>

#include "solver/Board.h"
#include "solver/SafeMoves.h"
#include "solver/TranspositionTable.h"

namespace solver::detail {

class BestFirst {
public:
    enum class Progress { Won, Exhausted, Paused, Cancelled };

    // How the look orders the positions it has found.
    struct Order {
        // Up to this much is added at random to each position's priority: looks that differ
        // in their seed then try different lines first.
        int jitter = 0;
        std::uint64_t seed = 0;
        // Positions the dead-end test proves lost are left out (see SafeMoves.h). The first
        // look does without: on the deals it wins in a few hundred positions the test would
        // cost more than the search (the median deal took 2.5 times as long with it).
        bool askDeadEnd = false;
    };

    BestFirst(const Position& position, bool streamlined, const Order& order);
    BestFirst(const Position& position, bool streamlined) : BestFirst(position, streamlined, Order()) {}

    // Starts again from the position, with nothing found yet and the order reseeded: a look
    // that has gone wrong early is often better begun anew than followed on.
    void Restart(std::uint64_t seed);

    // Runs until a win, the end of the positions, `stateLimit` positions in all, the deadline
    // or the cancel flag; a later call goes on from there.
    Progress Run(std::uint64_t stateLimit, std::chrono::steady_clock::time_point deadline,
                 const std::atomic<bool>* cancel);

    const std::vector<Played>& Line() const { return _line; }
    std::uint64_t States() const { return _nodes.size(); }

private:
    struct Node {
        std::uint32_t parent = 0;
        std::uint16_t depth = 0;
        Move move;
    };
    struct Frame {
        std::uint32_t node = 0;
        Move move;
        Undo undo;
        std::uint32_t autoBegin = 0;
    };

    bool Begin();
    int Priority();
    void PlaySafeMoves();
    void RevertSafeMoves(std::size_t begin);
    void GoTo(std::uint32_t node);
    void Push(std::uint32_t node, int priority);
    bool PopBest(std::uint32_t& node);
    void TakeLine(const Move& lastMove, const Undo& lastUndo, std::size_t lastAutoBegin);

    Board _board;
    Board _start;
    Order _order;
    std::uint64_t _random = 0;
    TranspositionTable _table;
    std::vector<Node> _nodes;
    std::vector<std::vector<std::uint32_t>> _open;  // by priority, lowest first; last in, first out
    std::size_t _lowest = 0;
    std::vector<Frame> _path;  // the moves from the start to the board's position
    std::vector<AutoMove> _autos;
    std::vector<std::uint32_t> _chain;
    std::vector<Move> _moves;
    std::vector<Played> _line;
    bool _begun = false;
    std::uint32_t _ticks = 0;
    bool _expanding = false;  // a position's moves are being gone through: `_next` is the next
    std::uint32_t _expanded = 0;
    std::size_t _next = 0;
};

}  // namespace solver::detail
