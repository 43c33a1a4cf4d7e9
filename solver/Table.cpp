/*
 * Replays solution steps on a full position, and words piles and steps as text for people and for
 * the driver. A step goes through Apply, which hands it to Draw, TurnOver or MoveCard; each of
 * these checks the rules first and changes the position only once nothing can refuse the step. A
 * refusal therefore returns false with the table unchanged and, when asked for, a reason. Cards
 * are looked up afresh by value for each move, so no index outlives a change.
 */
#include "solver/Table.h"

#include "rules/MoveRule.h"
#include "solver/CardText.h"
#include "solver/StockRule.h"

namespace solver {
namespace {

// Returns false so that a refusal fits in one return statement; a null whyNot drops the text.
bool Fail(std::string* whyNot, std::string text) {
    if (whyNot) *whyNot = std::move(text);
    return false;
}

// Columns hold cards with a face-up flag and the other piles hold bare cards, so the branch is
// picked at compile time. An empty pile gives nullopt, which is how the move rule is told that the
// target is empty.
template <class Pile>
std::optional<rules::CardSerialized> TopOf(const Pile& pile) {
    if (pile.empty()) return std::nullopt;
    if constexpr (std::is_same_v<typename Pile::value_type, ColumnCard>)
        return pile.back().card;
    else
        return pile.back();
}

}  // namespace

std::string PileName(PileRef pile) {
    switch (pile.kind) {
        // Built by appending: "t" + std::to_string() sets off a false warning in GCC 12.
        case PileRef::Kind::Tableau:
            return std::string(1, 't').append(std::to_string(pile.index));
        case PileRef::Kind::Foundation:
            return std::string(1, 'f').append(std::to_string(pile.index));
        case PileRef::Kind::Waste:
            return "waste";
        case PileRef::Kind::Stock:
            return "stock";
    }
    // Reached only by a kind outside the enumeration, since each named kind returns above.
    return "?";
}

std::string StepText(const SolutionStep& step) {
    switch (step.kind) {
        case SolutionStep::Kind::Draw:
            return "draw";
        case SolutionStep::Kind::TurnOver:
            return "turn over";
        case SolutionStep::Kind::Move:
            break;
    }
    return CardName(step.card) + " " + PileName(step.from) + " " + PileName(step.to);
}

std::string StepCommand(const SolutionStep& step) {
    if (step.kind != SolutionStep::Kind::Move) return "stock";
    return "drag " + CardName(step.card) + " " + PileName(step.to);
}

bool Table::Apply(const SolutionStep& step, std::string* whyNot) {
    switch (step.kind) {
        case SolutionStep::Kind::Draw:
            return Draw(whyNot);
        case SolutionStep::Kind::TurnOver:
            return TurnOver(whyNot);
        case SolutionStep::Kind::Move:
            break;
    }
    // A card found on another pile than the step names is refused, so a solution that has drifted
    // from the table shows up at once. A card not found at all passes through here, and MoveCard
    // gives the reason. The comparison includes the index, which is 0 for the waste and the stock.
    const auto place = Find(step.card);
    if (place && !(place->pile == step.from))
        return Fail(whyNot, CardName(step.card) + " is not on " + PileName(step.from));
    return MoveCard(step.card, step.to, whyNot);
}

bool Table::Draw(std::string* whyNot) {
    if (_position.stock.empty()) return Fail(whyNot, "the stock is empty");
    const int count = _position.drawThree ? 3 : 1;
    // A short stock gives what it has: drawing three from two cards moves both and still succeeds.
    // The cards go one by one, so the last one taken ends on top of the waste.
    for (int k = 0; k < count && !_position.stock.empty(); ++k) {
        _position.waste.push_back(_position.stock.back());
        _position.stock.pop_back();
    }
    return true;
}

bool Table::TurnOver(std::string* whyNot) {
    if (!_position.stock.empty()) return Fail(whyNot, "the stock is not empty");
    if (!MayTurnOverStock(_position.vegas, _position.drawThree, _position.turnOversUsed))
        return Fail(whyNot, "no turn-over is left");
    // The waste's top card goes under the others: the next pass draws in the same order.
    _position.stock.assign(_position.waste.rbegin(), _position.waste.rend());
    // With a waste of 1, 2, 3, the 3 on top, the stock is now 3, 2, 1, and its back, 1, is drawn
    // first again. The waste may be emptied only after that copy.
    _position.waste.clear();
    // Outside Vegas play the count stays as it was.
    if (_position.vegas) ++_position.turnOversUsed;
    return true;
}

// Looks through the columns, foundations, waste and stock in turn and stops at the first match, so
// it relies on each card being in the position once. Face-down cards and stock cards are found
// too; whether they may move is for MoveCard to decide.
std::optional<Table::Place> Table::Find(rules::CardSerialized card) const {
    for (int t = 0; t < COLUMNS; ++t) {
        const auto& column = _position.tableau[std::size_t(t)];
        for (std::size_t i = 0; i < column.size(); ++i)
            if (column[i].card == card) return Place{{PileRef::Kind::Tableau, t}, int(i)};
    }
    for (int f = 0; f < FOUNDATIONS; ++f) {
        const auto& pile = _position.foundations[std::size_t(f)];
        for (std::size_t i = 0; i < pile.size(); ++i)
            if (pile[i] == card) return Place{{PileRef::Kind::Foundation, f}, int(i)};
    }
    for (std::size_t i = 0; i < _position.waste.size(); ++i)
        if (_position.waste[i] == card) return Place{{PileRef::Kind::Waste, 0}, int(i)};
    for (std::size_t i = 0; i < _position.stock.size(); ++i)
        if (_position.stock[i] == card) return Place{{PileRef::Kind::Stock, 0}, int(i)};
    return std::nullopt;
}

std::optional<int> Table::FoundationFor(rules::CardSerialized card) const {
    for (int f = 0; f < FOUNDATIONS; ++f)
        if (rules::IsCorrectStep(card, rules::PileKind::Foundation,
                                 TopOf(_position.foundations[std::size_t(f)])))
            return f;
    return std::nullopt;
}

// Works in three stages: collect the cards that would move, check the target, then change the
// piles. Every refusal comes before the first change, which is what keeps the table intact on
// failure.
bool Table::MoveCard(rules::CardSerialized card, PileRef to, std::string* whyNot) {
    const auto place = Find(card);
    if (!place) return Fail(whyNot, "no such card");
    const std::string name = CardName(card);
    PileRef from = place->pile;
    // Without this a move onto the card's own pile would reach the checks below as if the pile
    // were another one.
    if (from == to) return Fail(whyNot, name + " is on " + PileName(to) + " already");

    // Which cards go: from a column the card and those above it, elsewhere the top card only.
    std::vector<rules::CardSerialized> moving;
    switch (from.kind) {
        case PileRef::Kind::Tableau: {
            const auto& column = _position.tableau[std::size_t(from.index)];
            if (!column[std::size_t(place->index)].faceUp) return Fail(whyNot, name + " is face down");
            for (std::size_t i = std::size_t(place->index); i < column.size(); ++i)
                moving.push_back(column[i].card);
            break;
        }
        case PileRef::Kind::Foundation:
            if (place->index + 1 != int(_position.foundations[std::size_t(from.index)].size()))
                return Fail(whyNot, name + " is not the top of its foundation");
            moving.push_back(card);
            break;
        case PileRef::Kind::Waste:
            if (place->index + 1 != int(_position.waste.size()))
                return Fail(whyNot, name + " is not the top of the waste");
            moving.push_back(card);
            break;
        case PileRef::Kind::Stock:
            return Fail(whyNot, name + " is in the stock");
    }

    switch (to.kind) {
        case PileRef::Kind::Tableau:
            // The range check must come before the subscript in the rule check, as the target
            // index comes from the caller. The source index comes from Find and is in range.
            if (to.index < 0 || to.index >= COLUMNS) return Fail(whyNot, "no such column");
            if (!rules::IsCorrectStep(card, rules::PileKind::Tableau,
                                      TopOf(_position.tableau[std::size_t(to.index)])))
                return Fail(whyNot, name + " may not go on " + PileName(to));
            break;
        case PileRef::Kind::Foundation:
            if (to.index < 0 || to.index >= FOUNDATIONS) return Fail(whyNot, "no such foundation");
            // Only a column can give more than one card, so this refuses a card that has others
            // lying on it.
            if (moving.size() != 1) return Fail(whyNot, "a run of cards never goes onto a foundation");
            if (!rules::IsCorrectStep(card, rules::PileKind::Foundation,
                                      TopOf(_position.foundations[std::size_t(to.index)])))
                return Fail(whyNot, name + " may not go on " + PileName(to));
            break;
        case PileRef::Kind::Waste:
        case PileRef::Kind::Stock:
            return Fail(whyNot, "nothing is ever laid on the " + PileName(to));
    }

    // Take the cards off their pile; a column shows the card left on top.
    switch (from.kind) {
        case PileRef::Kind::Tableau: {
            auto& column = _position.tableau[std::size_t(from.index)];
            // In a column of five with the card at index 3, cards 3 and 4 were copied to moving,
            // the resize keeps 0 to 2, and card 2 is turned up if it was face down.
            column.resize(std::size_t(place->index));
            if (!column.empty()) column.back().faceUp = true;
            break;
        }
        case PileRef::Kind::Foundation:
            _position.foundations[std::size_t(from.index)].pop_back();
            break;
        case PileRef::Kind::Waste:
            _position.waste.pop_back();
            break;
        case PileRef::Kind::Stock:
            break;
    }
    // Goes from the lowest card up, so a run keeps its order. The else branch can only mean a
    // foundation, since the other targets were refused above.
    for (rules::CardSerialized c : moving) {
        if (to.kind == PileRef::Kind::Tableau)
            _position.tableau[std::size_t(to.index)].push_back({c, true});
        else
            _position.foundations[std::size_t(to.index)].push_back(c);
    }
    return true;
}

}  // namespace solver
