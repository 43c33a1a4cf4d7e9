#include "flow/WinnableWatch.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "flow/Game.h"
#include "flow/TablePosition.h"
#include "storage/WinnableOptions.h"
#include "table/Card.h"
#include "table/CardsStack.h"
#include "table/ClosedStack.h"
#include "table/FinalStack.h"
#include "table/OpenedStack.h"
#include "table/Step.h"

namespace {

int SizeOf(const CardsStack* pile) { return pile ? int(pile->cards.size()) : -1; }

void SetActive(engine::SceneObject* object, bool active) {
    if (object && object->ActiveSelf() != active) object->SetActive(active);
}

}  // namespace

void WinnableWatch::Awake() {
    if (!RegisterSingleton()) return;
    WinnableOptions::Load();
}

void WinnableWatch::OnDestroy() {
    // Cancels a solve under way and joins the worker: a few microseconds.
    _solver.reset();
}

WinnableWatch::Signature WinnableWatch::ReadSignature() const {
    Signature s;
    const Game* game = Game::Instance();
    s.settled = game && game->deck && !game->spawning && !game->isAutoFinishAnimation &&
                (Game::state == Game::State::Start || Game::state == Game::State::Game);
    if (!s.settled) return s;
    s.history = int(Step::Steps.size());
    s.moves = Game::Steps();
    s.drawThree = game->isDrawThreeGame;
    s.vegas = game->IsVegasModeGame();
    std::size_t i = 0;
    for (auto& pile : CardsStack::Instance) s.piles[i++] = SizeOf(pile.Get());
    for (auto& pile : FinalStack::Instance) s.piles[i++] = SizeOf(pile.Get());
    s.piles[i++] = SizeOf(OpenedStack::Instance.Get());
    const ClosedStack* stock = ClosedStack::Instance.Get();
    s.piles[i++] = SizeOf(stock);
    s.turnOvers = stock ? stock->cardsReturnedCounter : 0;
    return s;
}

void WinnableWatch::Update() {
    if (!WinnableOptions::LineOn()) {
        // Switched off: no look runs at all, and the next switch on looks afresh.
        StopLooking();
        _seen.reset();
        _ledger.Clear();
        _settled = false;
        ShowLine();
        return;
    }
    TakeAnswer();
    const Signature now = ReadSignature();
    const Game* game = Game::Instance();
    if (now.settled && game && !(*game->deck == _deck)) {
        // A new deal (or a table laid out anew): what was known is about another game.
        _deck = *game->deck;
        _ledger.Clear();
        _seen.reset();
    }
    if (!_seen || !(*_seen == now)) {
        _seen = now;
        Look(now);
    }
    if (!_looking && _settled)
        if (std::optional<solver::Position> probe = _ledger.Probe()) Ask(*probe);
    ShowLine();
}

void WinnableWatch::Look(const Signature& now) {
    _settled = now.settled;
    if (!_settled) {
        StopLooking();
        return;
    }
    const Game* game = Game::Instance();
    std::optional<solver::Position> position =
        tableposition::Read(game->isDrawThreeGame, game->IsVegasModeGame());
    if (!position) {
        _settled = false;
        StopLooking();
        return;
    }
    if (_ledger.CurrentPosition() == position) {
        // The same table again (a replay of the deal before any move, the table back in play):
        // a look cut short meanwhile starts again.
        if (!_looking && !_ledger.Knows(*position)) Ask(*position);
        return;
    }
    const int depth = int(Step::Steps.size());
    if (_ledger.Arrive(*position, depth, depth == 0 && Game::Steps() == 0))
        Ask(*position);
    else
        StopLooking();  // known already: whatever the worker still does is about the past
}

void WinnableWatch::Ask(const solver::Position& position) {
    // The answer wakes an idle window at once: the line comes with the answer, not with
    // the next tick of the clock.
    if (!_solver) _solver = std::make_unique<solver::AsyncSolver>(&engine::Application::WakeFromAnyThread);
    _solver->Start(position, limits);  // cancels the solve under way, if any
    _asked = position;
    _looking = true;
}

void WinnableWatch::StopLooking() {
    if (_looking && _solver) _solver->Cancel();
    _looking = false;
    _asked.reset();
}

void WinnableWatch::TakeAnswer() {
    if (!_looking || !_solver) return;
    std::shared_ptr<const solver::Result> result = _solver->Poll();
    if (!result) return;  // still at work (or storing its answer at this very moment)
    _looking = false;
    if (_asked) _ledger.Learn(*_asked, *result);
    _asked.reset();
}

std::optional<int> WinnableWatch::UndoDepth() const {
    if (CurrentAnswer() != Answer::Lost) return std::nullopt;
    return _ledger.WinnableDepth();
}

void WinnableWatch::ShowLine() {
    const bool show = WinnableOptions::LineOn() && CurrentAnswer() == Answer::Lost;
    SetActive(line, show);
    if (!show) return;
    const std::optional<int> depth = UndoDepth();
    if (lineText) lineText->SetText(_ledger.DealLost() ? DEAL_LOST_TEXT : LOST_TEXT);
    SetActive(undoButton, depth.has_value());
}

void WinnableWatch::UndoToWinnable() {
    const std::optional<int> depth = UndoDepth();
    Game* game = Game::Instance();
    if (!depth || !game) return;
    engine::Log::Info("Undo to the last winnable position, " + std::to_string(*depth) + " steps deep");
    while (int(Step::Steps.size()) > *depth) {
        const std::size_t before = Step::Steps.size();
        game->BackStep();
        if (Step::Steps.size() >= before) break;  // the undo was refused (an offer is out)
    }
}

void WinnableWatch::NewDeal() {
    if (Game* game = Game::Instance()) game->NewGame();
}

std::optional<solver::SolutionStep> WinnableWatch::NextSolutionStep() const {
    const solver::Position* known = _ledger.CurrentPosition() ? &*_ledger.CurrentPosition() : nullptr;
    const WinnableLedger::Solution* solution = _ledger.CurrentSolution();
    const Game* game = Game::Instance();
    if (!_settled || !known || !solution || solution->empty() || !game) return std::nullopt;
    // Read afresh: a move made earlier in this frame is not in the ledger yet.
    std::optional<solver::Position> now = tableposition::Read(game->isDrawThreeGame, game->IsVegasModeGame());
    if (!now || !(*now == *known)) return std::nullopt;
    return solution->front();
}
