// The depth-first walk behind Solve: moves made and unmade on one Board, every position
// entered into the transposition table once, safe moves home played at once after every
// move. The walk ends at the first won position, or when every reachable position has been
// seen (lost), or at the budget.
#pragma once

#include <atomic>
#include <chrono>
#include <vector>

#include "solver/Board.h"
#include "solver/SafeMoves.h"
#include "solver/TranspositionTable.h"

namespace solver::detail {

class Search {
public:
    enum class Progress { Won, Exhausted, Paused, Cancelled };

    // `plain`: see Board::SetPlain.
    explicit Search(const Position& position, bool plain = false);

    // Walks on until a win, the end of the positions (the position is lost), `stateLimit`
    // positions in all, the deadline or the cancel flag; a later call goes on from there.
    Progress Run(std::uint64_t stateLimit, std::chrono::steady_clock::time_point deadline,
                 const std::atomic<bool>* cancel);

    // The moves from the start to the won position, safe moves included.
    const std::vector<Played>& Line() const { return _line; }
    // The positions searched: those filed in the table and those passed through unfiled.
    std::uint64_t States() const { return _table.Count() + _unfiled; }

private:
    struct Frame {
        Move move;
        Undo undo;
        std::uint32_t autoBegin = 0;
        std::uint32_t movesBegin = 0;
        std::uint32_t next = 0;
    };

    void PlaySafeMoves();
    void RevertSafeMoves(std::size_t begin);
    bool Begin();
    bool IsNew();
    void TakeLine(const Move& lastMove, const Undo& lastUndo, std::size_t lastAutoBegin);

    Board _board;
    TranspositionTable _table;
    bool _fileDuties;  // positions with a duty (see IsNew)
    std::uint64_t _unfiled = 0;
    bool _begun = false;
    std::uint32_t _ticks = 0;

    std::vector<Frame> _frames;
    std::vector<Move> _moves;
    std::vector<AutoMove> _autos;
    std::vector<Played> _line;
};

}  // namespace solver::detail
