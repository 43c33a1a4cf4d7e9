/*
 * Builds the solver tests' positions, checks solutions against a second set of piles, and decides
 * positions by a plain search. Text becomes cards and columns through one card parser, and deals
 * come from the game's rules with a seeded source. The umpire passes steps one by one to its own
 * piles, which judge moves by rules::IsCorrectStep rather than by solver::Table, and it ends at
 * the first fault. The random play and the walk do lean on solver::Table: they propose steps and
 * let the table refuse. In these piles the last element is the top, and card numbers start at 0
 * for the Ace.
 */
#include "SolverFixtures.h"

#include <deque>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <unordered_set>

#include "rules/Deals.h"
#include "rules/MoveRule.h"
#include "rules/SeededRandom.h"
#include "solver/CardText.h"
#include "solver/StockRule.h"
#include "solver/Table.h"

namespace solvertest {

// A misspelt name throws, so a typing error in a test cannot quietly build another position.
rules::CardSerialized Card(const std::string& name) {
    const auto card = solver::ParseCardName(name);
    if (!card) throw std::invalid_argument("not a card: " + name);
    return *card;
}

std::vector<rules::CardSerialized> Cards(const std::string& names) {
    std::vector<rules::CardSerialized> cards;
    std::istringstream in(names);
    for (std::string name; in >> name;) cards.push_back(Card(name));
    return cards;
}

// A bracket may be joined to a card or stand alone, so it is taken off first and a word left empty
// adds no card. In "[AS 9C] 2S" the word "[AS" switches to face down, "9C]" is still added face
// down, and only then does its closing bracket switch back, which leaves 2S face up.
std::vector<solver::ColumnCard> Column(const std::string& text) {
    std::vector<solver::ColumnCard> column;
    std::istringstream in(text);
    bool down = false;
    for (std::string word; in >> word;) {
        if (word.front() == '[') down = true, word.erase(0, 1);
        const bool closes = !word.empty() && word.back() == ']';
        if (closes) word.pop_back();
        if (!word.empty()) column.push_back({Card(word), !down});
        if (closes) down = false;
    }
    return column;
}

// Suit and foundation share an index here: 0 clubs, 1 diamonds, 2 hearts, 3 spades. Whatever lay
// on a foundation is dropped first. A count of 3 lays the numbers 0, 1 and 2, that is Ace, Two and
// Three; 13 completes the suit.
void BuildFoundations(solver::Position& position, int clubs, int diamonds, int hearts, int spades) {
    const int counts[4] = {clubs, diamonds, hearts, spades};
    for (int suit = 0; suit < 4; ++suit) {
        auto& pile = position.foundations[std::size_t(suit)];
        pile.clear();
        for (int n = 0; n < counts[suit]; ++n) pile.push_back({n, suit});
    }
}

rules::DeckSerialized Deal(const std::string& kind, int seed, int complexity) {
    // The product is taken unsigned, where it wraps by definition; a signed one would be undefined
    // for large seeds. The function object holds the source by shared pointer, so its copies go on
    // with one sequence and keep the source alive.
    auto source = std::make_shared<rules::SeededRandom>(int(std::uint32_t(seed) * 2654435761u));
    rules::SharedDraw shared = [source](int min, int max) { return source->Next(min, max); };
    if (kind == "easy") return rules::DealWinEasy(seed, complexity, shared);
    if (kind == "hard") return rules::DealWinDraw3Hard(seed, complexity, shared);
    // Any kind but "easy" and "hard" ends here, where neither the complexity nor the shared source
    // is used.
    return rules::DealRandom(seed);
}

namespace {

using solver::PileRef;

// The umpire's own table: the piles as plain lists, each move checked where it stands.
struct Piles {
    // Works on a copy, so the caller's position stays as it was.
    explicit Piles(const solver::Position& p) : position(p) {}
    solver::Position position;

    // An empty pile gives no card, which is also how the rule of moves is told that the target is
    // empty. An index outside the piles throws from at().
    std::optional<rules::CardSerialized> Top(PileRef pile) const {
        const solver::Position& p = position;
        switch (pile.kind) {
            case PileRef::Kind::Tableau: {
                const auto& c = p.tableau.at(std::size_t(pile.index));
                if (c.empty()) return std::nullopt;
                return c.back().card;
            }
            case PileRef::Kind::Foundation: {
                const auto& f = p.foundations.at(std::size_t(pile.index));
                if (f.empty()) return std::nullopt;
                return f.back();
            }
            case PileRef::Kind::Waste:
                if (p.waste.empty()) return std::nullopt;
                return p.waste.back();
            case PileRef::Kind::Stock:
                if (p.stock.empty()) return std::nullopt;
                return p.stock.back();
        }
        return std::nullopt;
    }

    // Returns an empty string for a legal move, otherwise the fault. All checks come before the
    // first change to the piles, so a refused move leaves them as they were. The cards to move are
    // copied out first, then the target is judged, then the source is cut and the target extended.
    std::string Move(const solver::SolutionStep& step) {
        const std::string name = solver::CardName(step.card);
        std::vector<rules::CardSerialized> moving;
        switch (step.from.kind) {
            case PileRef::Kind::Tableau: {
                // The step names a card and not a depth, so the column is searched for it. That
                // card and all above it form the run: naming 8C in a column ending 8C 7H 6S moves
                // three cards.
                auto& c = position.tableau.at(std::size_t(step.from.index));
                std::size_t at = 0;
                while (at < c.size() && !(c[at].card == step.card)) ++at;
                if (at == c.size()) return name + " is not on " + solver::PileName(step.from);
                if (!c[at].faceUp) return name + " is face down";
                for (std::size_t i = at; i < c.size(); ++i) moving.push_back(c[i].card);
                break;
            }
            case PileRef::Kind::Foundation:
            case PileRef::Kind::Waste:
                // An empty pile gives nullopt, which equals no card, so a move from an empty waste
                // or foundation is refused here too.
                if (Top(step.from) != step.card)
                    return name + " is not the top of " + solver::PileName(step.from);
                moving.push_back(step.card);
                break;
            case PileRef::Kind::Stock:
                return "a card moved out of the stock";
        }
        if (step.to.kind == PileRef::Kind::Tableau) {
            // Only the card the step names has to fit the target; the cards above it come along in
            // their order.
            if (!rules::IsCorrectStep(step.card, rules::PileKind::Tableau, Top(step.to)))
                return name + " may not go on " + solver::PileName(step.to);
        } else if (step.to.kind == PileRef::Kind::Foundation) {
            if (moving.size() != 1) return "a run onto a foundation";
            if (!rules::IsCorrectStep(step.card, rules::PileKind::Foundation, Top(step.to)))
                return name + " may not go on " + solver::PileName(step.to);
        } else {
            return "a card laid on the " + solver::PileName(step.to);
        }
        switch (step.from.kind) {
            case PileRef::Kind::Tableau: {
                // The uncovered card turns face up within the same step, as a solution has no
                // separate step for it. When the run was the whole column, nothing is left to
                // turn.
                auto& c = position.tableau.at(std::size_t(step.from.index));
                c.resize(c.size() - moving.size());
                if (!c.empty()) c.back().faceUp = true;
                break;
            }
            case PileRef::Kind::Foundation:
                position.foundations.at(std::size_t(step.from.index)).pop_back();
                break;
            case PileRef::Kind::Waste:
                position.waste.pop_back();
                break;
            case PileRef::Kind::Stock:
                break;
        }
        // The cards go over bottom first, so a run keeps its order, and they land face up on a
        // column.
        for (auto card : moving) {
            if (step.to.kind == PileRef::Kind::Tableau)
                position.tableau.at(std::size_t(step.to.index)).push_back({card, true});
            else
                position.foundations.at(std::size_t(step.to.index)).push_back(card);
        }
        return {};
    }

    // The step must name the stock's top card, the first one taken, even when three are drawn.
    // Cards move one at a time, so the last one taken ends on top of the waste: from "2H AH 3C" a
    // draw of three names 3C and shows 2H. With fewer than three left, the draw takes what there
    // is.
    std::string Draw(const solver::SolutionStep& step) {
        if (position.stock.empty()) return "a draw from the empty stock";
        if (!(position.stock.back() == step.card)) return "the draw names another card";
        for (int k = 0; k < (position.drawThree ? 3 : 1) && !position.stock.empty(); ++k) {
            position.waste.push_back(position.stock.back());
            position.stock.pop_back();
        }
        return {};
    }

    std::string TurnOver() {
        if (!position.stock.empty()) return "a turn-over of a stock with cards";
        if (!solver::MayTurnOverStock(position.vegas, position.drawThree, position.turnOversUsed))
            return "a turn-over past the Vegas limit";
        // Copying the waste backwards puts its lowest card on top of the stock, so the next pass
        // meets the cards in the same order. The waste is cleared only after it was copied.
        position.stock.assign(position.waste.rbegin(), position.waste.rend());
        position.waste.clear();
        if (position.vegas) ++position.turnOversUsed;
        return {};
    }
};

}  // namespace

std::string Umpire(const solver::Position& position, const std::vector<solver::SolutionStep>& steps) {
    Piles piles(position);
    // A fault ends the replay at once, since later steps would be judged on piles the solution
    // never meant. Steps are numbered from 1 in the message.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::string fault;
        switch (steps[i].kind) {
            case solver::SolutionStep::Kind::Move:
                fault = piles.Move(steps[i]);
                break;
            case solver::SolutionStep::Kind::Draw:
                fault = piles.Draw(steps[i]);
                break;
            case solver::SolutionStep::Kind::TurnOver:
                fault = piles.TurnOver();
                break;
        }
        if (!fault.empty())
            return "step " + std::to_string(i + 1) + " (" + solver::StepText(steps[i]) + "): " + fault;
    }
    // Legal steps alone are not enough: a list that stops early, or an empty one for an unfinished
    // position, is a fault as well.
    if (!piles.position.IsWon()) return "the steps end before every card is home";
    return {};
}

// Positions reached by play: a random deal played some steps along a solution, or along
// random legal moves, with the stock partly drawn, cards home and turn-overs used.
solver::Position PlayRandomly(const solver::Position& p, int steps, unsigned seed,
                              std::vector<solver::Position>* passed) {
    solver::Table table(p);
    // A small generator of its own gives the same numbers with any standard library, which the
    // standard distributions do not promise. The arithmetic is unsigned and may wrap. The shift by
    // 33 leaves 31 bits, which fit an int before the remainder is taken; n must not be 0.
    std::uint64_t state = seed * 2654435761u + 1;
    const auto next = [&](int n) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((state >> 33) % std::uint64_t(n));
    };
    for (int k = 0; k < steps; ++k) {
        const solver::Position& now = table.GetPosition();
        // Recorded before it is known whether a step exists. A play that gets stuck therefore
        // records its last position, which is also the one returned; a play of full length returns
        // one more position than it recorded.
        if (passed) passed->push_back(now);
        std::vector<solver::SolutionStep> legal;
        // Collects the legal moves of one card. Each column is tried on a copy of the table, so
        // neither a success nor a refusal changes the game. A foundation is offered only to a card
        // with nothing on it, since a run cannot go there.
        const auto tryMove = [&](rules::CardSerialized card, solver::PileRef from, bool onTop) {
            for (int t = 0; t < solver::COLUMNS; ++t) {
                solver::Table probe = table;
                solver::SolutionStep step{
                    solver::SolutionStep::Kind::Move, card, from, {solver::PileRef::Kind::Tableau, t}};
                if (probe.Apply(step)) legal.push_back(step);
            }
            if (const auto f = table.FoundationFor(card); f && onTop)
                legal.push_back(
                    {solver::SolutionStep::Kind::Move, card, from, {solver::PileRef::Kind::Foundation, *f}});
        };
        // Any face-up card may lead a run, not just the top one. Cards on the foundations are not
        // offered, so this play never brings one back down.
        for (int c = 0; c < solver::COLUMNS; ++c) {
            const auto& column = now.tableau[std::size_t(c)];
            for (std::size_t i = 0; i < column.size(); ++i)
                if (column[i].faceUp)
                    tryMove(column[i].card, {solver::PileRef::Kind::Tableau, c}, i + 1 == column.size());
        }
        if (!now.waste.empty()) tryMove(now.waste.back(), {solver::PileRef::Kind::Waste, 0}, true);
        if (!now.stock.empty())
            legal.push_back({solver::SolutionStep::Kind::Draw, now.stock.back(), {}, {}});
        else if (table.GetPosition().waste.size() > 0) {
            solver::Table probe = table;
            if (probe.TurnOver()) legal.push_back({solver::SolutionStep::Kind::TurnOver, {}, {}, {}});
        }
        if (legal.empty()) break;
        // Foundation moves and draws were listed without a trial, so the table can still refuse
        // one here; the throw shows that its answers disagree.
        const solver::SolutionStep step = legal[std::size_t(next(int(legal.size())))];
        if (!table.Apply(step)) throw std::logic_error("a legal step refused: " + solver::StepText(step));
    }
    return table.GetPosition();
}

namespace {

// Two positions of one walk share a key only when their piles and turn-overs agree. A card gives 0
// to 51, plus 64 when face up in a column, so none can be taken for the '|' between piles: the
// Seven of Spades is 3 * 13 + 6 = 45, face up 109. The draw and Vegas settings are left out, as
// they stay the same throughout a walk.
std::string KeyOf(const solver::Position& p) {
    std::string key;
    for (const auto& column : p.tableau) {
        for (const auto& c : column) key += char(c.card.suit * 13 + c.card.number + (c.faceUp ? 64 : 0));
        key += '|';
    }
    for (const auto& f : p.foundations)
        key += char(f.empty() ? 'x' : 'a' + f[0].suit), key += char('a' + f.size());
    for (auto c : p.waste) key += char(c.suit * 13 + c.number);
    key += '|';
    for (auto c : p.stock) key += char(c.suit * 13 + c.number);
    key += char('0' + p.turnOversUsed);
    return key;
}

bool IsRedSuit(int suit) { return suit == 1 || suit == 2; }

// Looks the suit up by each foundation's bottom card, because a walk may start any suit on any
// foundation. A result of n means that the numbers 0 to n - 1 are home.
int HomeCount(const solver::Position& p, int suit) {
    for (const auto& f : p.foundations)
        if (!f.empty() && f[0].suit == suit) return int(f.size());
    return 0;
}

// For 7H, number 6, both black suits need six cards home, so that no black Six is left, and
// diamonds need five. A Five of Diamonds still out could want a black Six brought back down, and
// that Six would want a red Seven. Aces and Twos pass at once: only an Ace fits on a Two, and it
// can go home instead.
bool NothingCanLieOn(const solver::Position& p, rules::CardSerialized card) {
    if (card.number <= 1) return true;
    for (int suit = 0; suit < 4; ++suit) {
        if (suit == card.suit) continue;
        const int needed = IsRedSuit(suit) == IsRedSuit(card.suit) ? card.number - 1 : card.number;
        if (HomeCount(p, suit) < needed) return false;
    }
    return true;
}

// Every step the rules may allow; the table refuses the others.
std::vector<solver::SolutionStep> EveryStep(const solver::Position& p, bool keepSafeCardsHome) {
    using solver::PileRef;
    using solver::SolutionStep;
    std::vector<SolutionStep> steps;
    const auto anywhere = [&](rules::CardSerialized card, PileRef from) {
        for (int t = 0; t < solver::COLUMNS; ++t)
            steps.push_back({SolutionStep::Kind::Move, card, from, {PileRef::Kind::Tableau, t}});
        for (int f = 0; f < solver::FOUNDATIONS; ++f)
            steps.push_back({SolutionStep::Kind::Move, card, from, {PileRef::Kind::Foundation, f}});
    };
    for (int c = 0; c < solver::COLUMNS; ++c)
        for (const auto& cc : p.tableau[std::size_t(c)])
            if (cc.faceUp) anywhere(cc.card, {PileRef::Kind::Tableau, c});
    if (!p.waste.empty()) anywhere(p.waste.back(), {PileRef::Kind::Waste, 0});
    for (int f = 0; f < solver::FOUNDATIONS; ++f) {
        const auto& pile = p.foundations[std::size_t(f)];
        // Without this cut the walk would also follow lines that take such a card down and put it
        // back.
        if (!pile.empty() && !(keepSafeCardsHome && NothingCanLieOn(p, pile.back())))
            anywhere(pile.back(), {PileRef::Kind::Foundation, f});
    }
    if (!p.stock.empty()) steps.push_back({SolutionStep::Kind::Draw, p.stock.back(), {}, {}});
    steps.push_back({SolutionStep::Kind::TurnOver, {}, {}, {}});
    return steps;
}

}  // namespace

solver::Verdict WalkOfTheRules(const solver::Position& start, std::size_t limit, bool keepSafeCardsHome,
                               Walk order) {
    // Positions are marked when first reached, not when taken out, so none waits in the queue
    // twice. The start is marked too and counts towards the limit.
    std::unordered_set<std::string> seen{KeyOf(start)};
    std::deque<solver::Position> open{start};
    while (!open.empty()) {
        solver::Position p;
        // Taking the oldest waiting position first gives breadth, the newest first gives depth;
        // new ones are added at the back either way.
        if (order == Walk::BreadthFirst) {
            p = std::move(open.front());
            open.pop_front();
        } else {
            p = std::move(open.back());
            open.pop_back();
        }
        if (p.IsWon()) return solver::Verdict::Won;
        for (const solver::SolutionStep& step : EveryStep(p, keepSafeCardsHome)) {
            solver::Table table(p);
            // Each step gets a fresh table, as applying one changes it. The order of the test
            // matters: a refused step must not add a key.
            if (!table.Apply(step) || !seen.insert(KeyOf(table.GetPosition())).second) continue;
            if (seen.size() > limit) return solver::Verdict::Undecided;
            open.push_back(table.GetPosition());
        }
    }
    // Reached only when nothing is left to open, so every position the steps lead to has been seen
    // and none was won.
    return solver::Verdict::Lost;
}

// As numbers start at 0, `home` is also the count on each foundation: 3 sends Ace, Two and Three
// of each suit home and leaves 40 cards.
solver::Position DealWithLowCardsHome(int seed, int home, bool drawThree, bool vegas) {
    solver::Position p = solver::Position::FromDeal(Deal("random", seed, 0), drawThree, vegas);
    const auto low = [&](rules::CardSerialized c) { return c.number < home; };
    for (auto& column : p.tableau) {
        std::erase_if(column, [&](const solver::ColumnCard& c) { return low(c.card); });
        // Taking cards out can leave a face-down card on top, which play would have turned.
        if (!column.empty()) column.back().faceUp = true;
    }
    std::erase_if(p.stock, low);
    BuildFoundations(p, home, home, home, home);
    return p;
}

solver::Result SolveWithin(const solver::Position& position, std::uint64_t states) {
    // The 0 leaves the count of positions as the only budget.
    return solver::Solve(position, {0, states});
}

}  // namespace solvertest
