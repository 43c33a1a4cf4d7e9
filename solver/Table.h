// The table played by the game's rules, with no scene: a position that steps can be applied
// to. A move is legal as the game's input makes it: a face-up card of a column (with the
// cards above it), the waste's top card or a foundation's top card, onto a pile that
// rules::IsCorrectStep accepts, never a run onto a foundation; the card left on top of a
// column turns face up. A draw takes one or three cards from the stock; a turn-over puts
// the waste back onto the empty stock, within the Vegas limit. The solver turns its answer
// into steps with it, and the tools and tests check solutions with it.
#pragma once

#include <optional>
#include <string>

#include "solver/Position.h"
#include "solver/SolutionStep.h"

namespace solver {

class Table {
public:
    explicit Table(Position position) : _position(std::move(position)) {}

    const Position& GetPosition() const { return _position; }

    // Applies the step when the game would allow it; otherwise leaves the table as it was
    // and says why.
    bool Apply(const SolutionStep& step, std::string* whyNot = nullptr);

    bool Draw(std::string* whyNot = nullptr);
    bool TurnOver(std::string* whyNot = nullptr);
    // Moves `card` (and, from a column, the cards above it) onto `to`.
    bool MoveCard(rules::CardSerialized card, PileRef to, std::string* whyNot = nullptr);

    // Where a card lies now: its pile and its index there (0 at the bottom).
    struct Place {
        PileRef pile;
        int index = 0;
    };
    std::optional<Place> Find(rules::CardSerialized card) const;

    // The foundation that takes `card` now, the first one in order; none when none does.
    std::optional<int> FoundationFor(rules::CardSerialized card) const;

    bool IsWon() const { return _position.IsWon(); }

private:
    Position _position;
};

}  // namespace solver
