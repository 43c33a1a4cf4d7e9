// The depth-first walk behind Solve: moves made and unmade on one Board, every position
// entered into the transposition table once, safe moves home played at once after every
// move. The walk ends at the first won position, or when every reachable position has been
// seen (lost), or at the budget.
#pragma once

#include <atomic>
#include <chrono>
#include <vector>

#include "solver/Board.h"
#include "solver/Solver.h"
#include "solver/TranspositionTable.h"

namespace solver::detail {

class Search {
public:
    Search(const Position& position, const Limits& limits, const std::atomic<bool>* cancel);

    Verdict Run();

    // The moves from the start to the won position, safe moves included, each with the card
    // it moved.
    struct Played {
        Move move;
        CardId card = 0;
    };
    const std::vector<Played>& Line() const { return _line; }
    std::uint64_t States() const { return _table.Count(); }
    bool Cancelled() const { return _cancelled; }

private:
    struct Frame {
        Move move;
        Undo undo;
        std::uint32_t autoBegin = 0;
        std::uint32_t movesBegin = 0;
        std::uint32_t next = 0;
    };
    struct AutoMove {
        Move move;
        Undo undo;
    };

    void PlaySafeMoves();
    void RevertSafeMoves(std::size_t begin);
    bool OutOfTime();
    void TakeLine(const Move& lastMove, const Undo& lastUndo, std::size_t lastAutoBegin);

    Board _board;
    TranspositionTable _table;
    Limits _limits;
    const std::atomic<bool>* _cancel;
    std::chrono::steady_clock::time_point _start;
    bool _cancelled = false;

    std::vector<Frame> _frames;
    std::vector<Move> _moves;
    std::vector<AutoMove> _autos;
    std::vector<Played> _line;
};

}  // namespace solver::detail
