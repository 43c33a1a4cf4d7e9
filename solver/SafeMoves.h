// What the two searches share: the safe moves home played after every move (kept so that
// they can be undone), the line of play taken off a search's path once it has won, and the
// place where a position is tested for a dead end before its moves are searched.
#pragma once

#include <cstddef>
#include <vector>

#include "solver/Board.h"

namespace solver::detail {

struct AutoMove {
    Move move;
    Undo undo;
};

inline void PlaySafeMoves(Board& board, std::vector<AutoMove>& autos) {
    Move move;
    while (board.FindSafeMove(move)) {
        AutoMove played{move, {}};
        board.Do(move, played.undo);
        autos.push_back(played);
    }
}

inline void RevertSafeMoves(Board& board, std::vector<AutoMove>& autos, std::size_t begin) {
    while (autos.size() > begin) {
        board.Revert(autos.back().move, autos.back().undo);
        autos.pop_back();
    }
}

// The static test that proves a position lost from the cards alone (DeadEnd.h) is asked
// for a new position when its move may have brought a dead end about: a card turned over,
// or a card taken from the talon. Between such moves cards only shift between columns and
// foundations, which gives the test little new: asked at every position it cost more time
// than it saved, and asked also after the safe moves home it decided no more deals. The
// restarted looks for a win (Restarts.h) ask it too: it spares them the dead subtrees.
inline bool MayHaveDied(const Move& move, const Undo& undo) {
    return undo.revealed || move.kind == MoveKind::TalonToColumn || move.kind == MoveKind::TalonToFoundation;
}

// The path's moves (the first frame is the start and has none), each followed by the safe
// moves it set off, then the last move and its safe moves. A Frame has `move`, `undo` and
// `autoBegin`, the first of its safe moves in `autos`.
template <class Frame>
void TakeLine(std::vector<Played>& line, const std::vector<Frame>& path, const std::vector<AutoMove>& autos,
              const Move& lastMove, const Undo& lastUndo, std::size_t lastAutoBegin) {
    line.clear();
    const auto takeAutos = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) line.push_back({autos[i].move, autos[i].undo.card});
    };
    for (std::size_t f = 0; f < path.size(); ++f) {
        if (f > 0) line.push_back({path[f].move, path[f].undo.card});
        const std::size_t end = f + 1 < path.size() ? path[f + 1].autoBegin : lastAutoBegin;
        takeAutos(path[f].autoBegin, end);
    }
    line.push_back({lastMove, lastUndo.card});
    takeAutos(lastAutoBegin, autos.size());
}

}  // namespace solver::detail
