#include "flow/WinnableLedger.h"

#include <algorithm>
#include <array>

#include "solver/Table.h"

namespace {

using solver::PileRef;
using solver::Position;

constexpr int CARDS = 52;

int IndexOf(rules::CardSerialized card) { return card.suit * 13 + card.number; }

// Where each card lies; a card the position does not hold keeps the stock's place with
// index -1.
std::array<PileRef, CARDS> Places(const Position& position) {
    std::array<PileRef, CARDS> places;
    places.fill({PileRef::Kind::Stock, -1});
    auto put = [&places](rules::CardSerialized card, PileRef pile) {
        int i = IndexOf(card);
        if (i >= 0 && i < CARDS) places[std::size_t(i)] = pile;
    };
    for (int c = 0; c < solver::COLUMNS; ++c)
        for (const solver::ColumnCard& card : position.tableau[std::size_t(c)])
            put(card.card, {PileRef::Kind::Tableau, c});
    for (int f = 0; f < solver::FOUNDATIONS; ++f)
        for (rules::CardSerialized card : position.foundations[std::size_t(f)])
            put(card, {PileRef::Kind::Foundation, f});
    for (rules::CardSerialized card : position.waste) put(card, {PileRef::Kind::Waste, 0});
    for (rules::CardSerialized card : position.stock) put(card, {PileRef::Kind::Stock, 0});
    return places;
}

WinnableLedger::Answer AnswerOf(solver::Verdict verdict) {
    switch (verdict) {
        case solver::Verdict::Won:
            return WinnableLedger::Answer::Won;
        case solver::Verdict::Lost:
            return WinnableLedger::Answer::Lost;
        default:
            return WinnableLedger::Answer::Unknown;
    }
}

}  // namespace

void WinnableLedger::Clear() { *this = WinnableLedger(); }

bool WinnableLedger::Arrive(const Position& position, int depth, bool dealt) {
    std::optional<Position> previous = std::move(_position);
    Answer previousAnswer = _current;
    std::shared_ptr<const Solution> previousSolution = std::move(_solution);
    _position = position;
    _depth = depth;
    _current = Answer::Unknown;
    _solution.reset();
    // What an undo can still go back to lies above this depth; deeper positions were undone,
    // and one of this very depth that differs from the table was left by a turn-over of the
    // waste, which no undo takes back.
    std::erase_if(_winnable, [&](const Winnable& w) {
        return w.depth > depth || (w.depth == depth && !(w.position == position));
    });
    if (depth >= 0) {
        _line.resize(std::size_t(depth) + 1);
        _line.back() = position;
    }
    if (dealt && !_deal) _deal = position;
    if (const Known* known = Find(position)) {
        Known copy = *known;
        Settle(copy);
        return false;
    }
    if (previous && previousAnswer == Answer::Lost && OneMoveApart(*previous, position)) {
        Known lost{position, Answer::Lost, nullptr};
        Remember(lost);
        Settle(lost);
        return false;
    }
    if (previous && previousAnswer == Answer::Won && previousSolution)
        if (std::optional<Known> won = FollowSolution(*previous, *previousSolution, position)) {
            Remember(*won);
            Settle(*won);
            return false;
        }
    return true;
}

void WinnableLedger::Learn(const Position& position, const solver::Result& result) {
    Known known{position, AnswerOf(result.verdict), nullptr};
    if (known.answer == Answer::Won) known.solution = std::make_shared<const Solution>(result.solution);
    Remember(known);
    if (_position && *_position == position) {
        Settle(known);
        return;
    }
    if (known.answer != Answer::Won) return;
    for (std::size_t depth = 0; depth < _line.size(); ++depth)
        if (_line[depth] && *_line[depth] == position) AddWinnable(int(depth), position);
}

std::optional<Position> WinnableLedger::Probe() const {
    if (_current != Answer::Lost) return std::nullopt;
    // The line is winnable up to `low` and lost from `high` on; between them lies the move
    // that lost it.
    int low = -1, high = _depth;
    for (const Winnable& w : _winnable)
        if (w.depth < _depth) low = std::max(low, w.depth);
    for (int depth = low + 1; depth < high; ++depth) {
        const Known* known = _line[std::size_t(depth)] ? Find(*_line[std::size_t(depth)]) : nullptr;
        if (known && known->answer == Answer::Lost) high = depth;
    }
    if (high - low <= 1) return std::nullopt;
    const int middle = low + (high - low) / 2;
    const std::optional<Position>& position = _line[std::size_t(middle)];
    // A position the solver left undecided, or one the line does not hold (a resumed game
    // has no history), ends the search: the undo goes back to the last one proven.
    if (!position || Find(*position)) return std::nullopt;
    return position;
}

const WinnableLedger::Solution* WinnableLedger::CurrentSolution() const {
    return _current == Answer::Won ? _solution.get() : nullptr;
}

std::optional<int> WinnableLedger::WinnableDepth() const {
    for (auto it = _winnable.rbegin(); it != _winnable.rend(); ++it)
        if (it->depth < _depth) return it->depth;
    return std::nullopt;
}

bool WinnableLedger::DealLost() const {
    if (!_deal) return false;
    const Known* known = Find(*_deal);
    return known && known->answer == Answer::Lost;
}

bool WinnableLedger::OneMoveApart(const Position& previous, const Position& next) {
    if (previous.drawThree != next.drawThree || previous.vegas != next.vegas) return false;
    {
        solver::Table table(previous);
        if (table.Draw() && table.GetPosition() == next) return true;
    }
    {
        solver::Table table(previous);
        if (table.TurnOver() && table.GetPosition() == next) return true;
    }
    // Otherwise a card (with the cards above it) lies on another pile now: the move that took
    // it there must be one the game allows and must explain the whole table.
    const std::array<PileRef, CARDS> before = Places(previous), after = Places(next);
    for (int i = 0; i < CARDS; ++i) {
        if (before[std::size_t(i)] == after[std::size_t(i)] || after[std::size_t(i)].index < 0) continue;
        solver::Table table(previous);
        if (table.MoveCard({i % 13, i / 13}, after[std::size_t(i)]) && table.GetPosition() == next)
            return true;
    }
    return false;
}

const WinnableLedger::Known* WinnableLedger::Find(const Position& position) const {
    for (const Known& known : _known)
        if (known.position == position) return &known;
    return nullptr;
}

void WinnableLedger::Remember(Known known) {
    std::erase_if(_known, [&](const Known& k) { return k.position == known.position; });
    _known.push_front(std::move(known));
    if (_known.size() > REMEMBERED) _known.pop_back();
}

void WinnableLedger::Settle(const Known& known) {
    _current = known.answer;
    _solution = known.solution;
    if (known.answer == Answer::Won && _position) AddWinnable(_depth, *_position);
}

void WinnableLedger::AddWinnable(int depth, const Position& position) {
    auto at = std::find_if(_winnable.begin(), _winnable.end(),
                           [depth](const Winnable& w) { return w.depth >= depth; });
    if (at != _winnable.end() && at->depth == depth)
        at->position = position;
    else
        _winnable.insert(at, {depth, position});
}

std::optional<WinnableLedger::Known> WinnableLedger::FollowSolution(const Position& from,
                                                                    const Solution& solution,
                                                                    const Position& position) {
    solver::Table table(from);
    const std::size_t steps = std::min(solution.size(), FOLLOW_STEPS);
    for (std::size_t i = 0; i < steps; ++i) {
        if (!table.Apply(solution[i])) return std::nullopt;
        if (table.GetPosition() == position)
            return Known{
                position, Answer::Won,
                std::make_shared<const Solution>(solution.begin() + std::ptrdiff_t(i) + 1, solution.end())};
    }
    return std::nullopt;
}
