// What the game knows of the positions one deal has passed through: which were proven
// winnable and which lost, a solution where the solver found one, and how deep in the undo
// history the last position proven winnable lies. Plain values only: the watch on the table
// feeds it the positions the table reaches and the solver's answers.
//
// Besides the solver's answers it uses two facts that need no search: a position reached by
// one legal move from a lost position is lost too (the move cannot undo what lost it), and a
// position that a known solution passes through is won, by the rest of that solution. The
// first also makes the line of play split in two: winnable up to some move, lost from there
// on. When the table is lost, the positions of the line between the last one proven winnable
// and the first one proven lost are offered to the solver halfway each time (Probe), so that
// the undo goes back exactly to the last move that could still be won.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "solver/Position.h"
#include "solver/SolutionStep.h"
#include "solver/Solver.h"

class WinnableLedger {
public:
    enum class Answer { Unknown, Won, Lost };
    using Solution = std::vector<solver::SolutionStep>;

    // A new deal: everything known of the old one goes.
    void Clear();

    // The table now shows `position`, `depth` steps deep in the undo history; `dealt` when
    // it is the deal as dealt, before any move (a resumed game starts with an empty history
    // in the middle of its play). Settles what is known of it already and returns true when
    // the solver has still to look at it (a position it looked at without an answer is not
    // looked at again).
    bool Arrive(const solver::Position& position, int depth, bool dealt = false);

    // The solver's answer for a position. Kept for later (an undo back to it needs no new
    // search), taken as the current answer when the table still shows that position, and as
    // a place to undo to when it lies on the line of play.
    void Learn(const solver::Position& position, const solver::Result& result);

    // A position of the line of play that the solver should look at to place the last
    // winnable move more exactly; none while the table is not lost or the place is exact.
    std::optional<solver::Position> Probe() const;

    // The solver has answered for that position (an undecided answer included).
    bool Knows(const solver::Position& position) const { return Find(position) != nullptr; }

    Answer Current() const { return _current; }
    const std::optional<solver::Position>& CurrentPosition() const { return _position; }
    int CurrentDepth() const { return _depth; }
    // A solution from the current position, when one is known.
    const Solution* CurrentSolution() const;
    // The depth of the last position proven winnable that lies before the current one in the
    // history: how far an undo must go back. None when no such position is known.
    std::optional<int> WinnableDepth() const;
    // The deal itself, as dealt, is proven lost: no undo can help.
    bool DealLost() const;

    // True when `next` follows from `previous` by one move the game allows (a draw, a turn-over
    // of the waste, or a card with the cards above it moved onto another pile).
    static bool OneMoveApart(const solver::Position& previous, const solver::Position& next);

    // How many positions are remembered, and how far along a known solution the table is
    // looked for after a move (the player follows a solution a draw or a move at a time).
    static constexpr std::size_t REMEMBERED = 64;
    static constexpr std::size_t FOLLOW_STEPS = 32;

private:
    struct Known {
        solver::Position position;
        Answer answer = Answer::Unknown;
        std::shared_ptr<const Solution> solution;  // from that position, for Won
    };
    struct Winnable {
        int depth = 0;
        solver::Position position;
    };
    void AddWinnable(int depth, const solver::Position& position);

    const Known* Find(const solver::Position& position) const;
    void Remember(Known known);
    void Settle(const Known& known);
    static std::optional<Known> FollowSolution(const solver::Position& from, const Solution& solution,
                                               const solver::Position& position);

    std::deque<Known> _known;         // the most recent first
    std::vector<Winnable> _winnable;  // by depth, the deepest last
    // The line of play: the last position seen at each depth of the history, up to the table.
    std::vector<std::optional<solver::Position>> _line;
    std::optional<solver::Position> _deal;  // the deal as dealt, when the ledger saw it
    std::optional<solver::Position> _position;
    int _depth = 0;
    Answer _current = Answer::Unknown;
    std::shared_ptr<const Solution> _solution;
};
