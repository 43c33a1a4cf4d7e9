#include "solver/Solver.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "solver/BestFirst.h"
#include "solver/CardText.h"
#include "solver/Restarts.h"
#include "solver/Search.h"
#include "solver/Table.h"

namespace solver {
namespace {

using detail::MoveKind;

// More table steps than any finish can take: a guard against a fault looping forever.
constexpr int MAX_FINISH_STEPS = 10'000;

class StepWriter {
public:
    explicit StepWriter(const Position& position) : _table(position) {}

    void Play(const detail::Played& played) {
        const rules::CardSerialized card = detail::CardOf(played.card);
        const bool fromTalon =
            played.move.kind == MoveKind::TalonToFoundation || played.move.kind == MoveKind::TalonToColumn;
        if (fromTalon) BringToWaste(card);
        PileRef to{PileRef::Kind::Tableau, played.move.to};
        if (played.move.kind == MoveKind::ColumnToFoundation ||
            played.move.kind == MoveKind::TalonToFoundation)
            to = {PileRef::Kind::Foundation, FoundationFor(card)};
        Move(card, to);
    }

    // Sends every card home once the search has found the position as good as won.
    void Finish() {
        for (int guard = 0; !_table.IsWon(); ++guard) {
            if (guard > MAX_FINISH_STEPS) Fault("the finish does not end");
            if (SendOneHome()) continue;
            const Position& p = _table.GetPosition();
            if (!p.stock.empty())
                Emit({SolutionStep::Kind::Draw,
                      p.stock.back(),
                      {PileRef::Kind::Stock, 0},
                      {PileRef::Kind::Waste, 0}},
                     &Table::Draw);
            else
                Emit({SolutionStep::Kind::TurnOver, {}, {PileRef::Kind::Waste, 0}, {PileRef::Kind::Stock, 0}},
                     &Table::TurnOver);
        }
    }

    std::vector<SolutionStep> Take() { return std::move(_steps); }

private:
    [[noreturn]] static void Fault(const std::string& what) {
        throw std::logic_error("solver: the solution does not replay: " + what);
    }

    int FoundationFor(rules::CardSerialized card) const {
        const auto f = _table.FoundationFor(card);
        if (!f) Fault(CardName(card) + " has no foundation");
        return *f;
    }

    void Emit(const SolutionStep& step, bool (Table::*apply)(std::string*)) {
        std::string why;
        if (!(_table.*apply)(&why)) Fault(why);
        _steps.push_back(step);
    }

    void Move(rules::CardSerialized card, PileRef to) {
        const auto place = _table.Find(card);
        if (!place) Fault("no card " + CardName(card));
        const SolutionStep step{SolutionStep::Kind::Move, card, place->pile, to};
        std::string why;
        if (!_table.Apply(step, &why)) Fault(why);
        _steps.push_back(step);
    }

    // Draws, turning the waste over where the stock runs out, until `card` shows on the waste.
    void BringToWaste(rules::CardSerialized card) {
        for (int guard = 0;; ++guard) {
            const Position& p = _table.GetPosition();
            if (!p.waste.empty() && p.waste.back() == card) return;
            if (guard > 2 * 3 * 24) Fault(CardName(card) + " never shows on the waste");
            if (!p.stock.empty())
                Emit({SolutionStep::Kind::Draw,
                      p.stock.back(),
                      {PileRef::Kind::Stock, 0},
                      {PileRef::Kind::Waste, 0}},
                     &Table::Draw);
            else
                Emit({SolutionStep::Kind::TurnOver, {}, {PileRef::Kind::Waste, 0}, {PileRef::Kind::Stock, 0}},
                     &Table::TurnOver);
        }
    }

    bool SendOneHome() {
        const Position& p = _table.GetPosition();
        std::vector<rules::CardSerialized> tops;
        for (const auto& column : p.tableau)
            if (!column.empty()) tops.push_back(column.back().card);
        if (!p.waste.empty()) tops.push_back(p.waste.back());
        for (rules::CardSerialized card : tops)
            if (const auto f = _table.FoundationFor(card)) {
                Move(card, {PileRef::Kind::Foundation, *f});
                return true;
            }
        return false;
    }

    Table _table;
    std::vector<SolutionStep> _steps;
};

}  // namespace

const char* VerdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::Won:
            return "won";
        case Verdict::Lost:
            return "lost";
        case Verdict::Undecided:
            return "undecided";
        case Verdict::Invalid:
            return "invalid";
    }
    return "?";
}

Result Solve(const Position& position, const Limits& limits, const std::atomic<bool>* cancel) {
    const auto start = std::chrono::steady_clock::now();
    Result result;
    const auto stamp = [&] {
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return result;
    };
    result.error = position.Check();
    if (!result.error.empty()) {
        result.verdict = Verdict::Invalid;
        return stamp();
    }
    const std::vector<detail::Played>* line = nullptr;
    const auto deadline = limits.maxMillis > 0 ? start + std::chrono::milliseconds(limits.maxMillis)
                                               : std::chrono::steady_clock::time_point::max();
    const std::uint64_t total = limits.maxStates > 0 ? limits.maxStates : ~std::uint64_t(0);

    // Three searches take turns: the best-first look for a win over a streamlined board,
    // which finds most wins in a few hundred positions; short best-first looks restarted
    // with random tie-breaks (Restarts.h), which find most of the wins the first look misses
    // within their first few hundred positions; and the complete depth-first search, which
    // also proves losses. The first look goes first, alone, for a short while; then the
    // depth-first search for one turn (it wins at once some deals the first look has not,
    // with shorter lines than the restarts find), then the restarts for a longer first turn;
    // then the three take turns, the depth-first search taking most. Before the
    // restarts, the first look also took a ninth of the budget, and 97.3 % of the random deals
    // drawing one and 92.9 % drawing three were decided within a second; with them, 98.2 % and
    // 95.5 % (seeds 1 to 1000; 96.8 -> 98.3 % and 91.7 -> 94.7 % on seeds 1001 to 2000).
    // Turns of 3,000 positions for the restarts decided fewer deals drawing three (95.1 %);
    // turns of 12,000 to 25,000, or the first look's turns given to the restarts, no more:
    // what the restarts win more, the depth-first search then lacks the time to prove lost.
    constexpr std::uint64_t firstAlone = 20'000;
    constexpr std::uint64_t firstChunk = 6'000;
    constexpr std::uint64_t chunk = 50'000;
    constexpr std::uint64_t restartAlone = 20'000;
    constexpr std::uint64_t restartChunk = 6'000;
    constexpr std::uint64_t restartUnit = 100;
    detail::BestFirst first(position, true);
    detail::Restarts restarts(position, restartUnit);
    detail::Search proof(position);
    bool firstDone = false, restartsDone = false;
    const auto spentAll = [&] { return first.States() + restarts.States() + proof.States(); };
    // Runs a look for a win up to `target` of its own positions; true when the solve is over.
    const auto look = [&](auto& search, bool& done, std::uint64_t target) {
        if (done) return false;
        const std::uint64_t spent = spentAll();
        if (spent >= total) return true;
        const auto p = search.Run(std::min(target, search.States() + (total - spent)), deadline, cancel);
        if (p == detail::BestFirst::Progress::Won) {
            result.verdict = Verdict::Won;
            line = &search.Line();
            return true;
        }
        if (p == detail::BestFirst::Progress::Cancelled) {
            result.cancelled = true;
            return true;
        }
        done = p == detail::BestFirst::Progress::Exhausted;
        return false;
    };
    bool over = look(first, firstDone, firstAlone);
    bool firstTurn = true;
    while (!over) {
        const std::uint64_t spent = spentAll();
        if (spent >= total || std::chrono::steady_clock::now() >= deadline) break;
        const std::uint64_t room = total - spent;
        const bool alone = firstDone && restartsDone;
        const auto p = proof.Run(proof.States() + std::min(room, alone ? room : chunk), deadline, cancel);
        if (p == detail::Search::Progress::Won || p == detail::Search::Progress::Exhausted) {
            result.verdict = p == detail::Search::Progress::Won ? Verdict::Won : Verdict::Lost;
            line = &proof.Line();
            break;
        }
        if (p == detail::Search::Progress::Cancelled) {
            result.cancelled = true;
            break;
        }
        over = look(first, firstDone, first.States() + firstChunk) ||
               look(restarts, restartsDone, restarts.States() + (firstTurn ? restartAlone : restartChunk));
        firstTurn = false;
    }
    result.states = spentAll();
    if (result.verdict == Verdict::Won) {
        StepWriter writer(position);
        for (const auto& played : *line) writer.Play(played);
        writer.Finish();
        result.solution = writer.Take();
    }
    return stamp();
}

}  // namespace solver
