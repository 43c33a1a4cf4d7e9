#include "flow/ProvenDeals.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "flow/Game.h"
#include "flow/GameLogic.h"
#include "rules/Deals.h"
#include "solver/Position.h"
#include "storage/GameData.h"
#include "storage/WinnableOptions.h"

void ProvenDeals::Awake() {
    if (!RegisterSingleton()) return;
    dealt.reset();  // a new scene: the last game's deal is not on this table
}

rules::DeckSerialized ProvenDeals::Candidate(const Kind& kind, int candidateSeed) {
    // The mixing's own draws come from the candidate's seed (the game's shared source would
    // make the dealt deck differ from the solved one).
    auto source = std::make_shared<rules::SeededRandom>(int(std::uint32_t(candidateSeed) * 2654435761u));
    rules::SharedDraw draw = [source](int min, int max) { return source->Next(min, max); };
    return kind.drawThree ? rules::DealWinDraw3Hard(candidateSeed, kind.complexity, draw)
                          : rules::DealWinEasy(candidateSeed, kind.complexity, draw);
}

ProvenDeals::Kind ProvenDeals::CurrentKind() {
    Kind kind;
    const Game* game = Game::Instance();
    const Game::InterfaceHooks* hooks = game ? &game->interfaceHooks : nullptr;
    // As a new game reads the options: draw three unless the options say otherwise.
    kind.drawThree = !hooks || !hooks->drawThreeOption || hooks->drawThreeOption();
    kind.vegas = hooks && hooks->vegasOption && hooks->vegasOption();
    kind.complexity = GameData::ComplexityValue();
    return kind;
}

ProvenDeals::Slot& ProvenDeals::SlotFor(const Kind& kind) {
    auto it = std::find_if(_slots.begin(), _slots.end(), [&](const Slot& s) { return s.kind == kind; });
    if (it != _slots.end()) return *it;
    if (_slots.size() >= KINDS_KEPT) {
        // The oldest ask goes, unless it is what a new game would deal now.
        const Kind current = CurrentKind();
        auto old =
            std::find_if(_slots.begin(), _slots.end(), [&](const Slot& s) { return !(s.kind == current); });
        if (old != _slots.end()) _slots.erase(old);
    }
    _slots.push_back({kind, std::nullopt, 0});
    return _slots.back();
}

void ProvenDeals::Prepare(Kind kind) {
    auto it = std::find_if(_slots.begin(), _slots.end(), [&](const Slot& s) { return s.kind == kind; });
    if (it != _slots.end()) {
        Slot slot = std::move(*it);
        if (slot.tried >= MAX_CANDIDATES) slot.tried = 0;  // asked again: a resting kind tries again
        _slots.erase(it);
        _slots.push_back(std::move(slot));
        return;
    }
    SlotFor(kind);
}

bool ProvenDeals::IsReady(const Kind& kind) const {
    return std::any_of(_slots.begin(), _slots.end(),
                       [&](const Slot& s) { return s.kind == kind && s.ready; });
}

std::optional<ProvenDeals::Deal> ProvenDeals::Take(const Kind& kind) {
    for (Slot& slot : _slots)
        if (slot.kind == kind && slot.ready) {
            std::optional<Deal> deal = std::move(slot.ready);
            slot.ready.reset();
            slot.tried = 0;
            return deal;
        }
    return std::nullopt;
}

void ProvenDeals::Update() {
    if (!WinnableOptions::ProvenDealsOn()) {
        if (_asked && _solver) _solver->Cancel();
        _asked.reset();
        return;
    }
    TakeAnswer();
    SlotFor(CurrentKind());
    if (!_asked) AskNext();
}

void ProvenDeals::TakeAnswer() {
    if (!_asked || !_solver) return;
    std::shared_ptr<const solver::Result> result = _solver->Poll();
    if (!result) return;
    Asked asked = std::move(*_asked);
    _asked.reset();
    auto it = std::find_if(_slots.begin(), _slots.end(), [&](const Slot& s) { return s.kind == asked.kind; });
    if (it == _slots.end() || it->ready) return;  // nobody waits for that kind any more
    ++it->tried;
    if (result->verdict != solver::Verdict::Won) return;
    it->ready = Deal{asked.kind, asked.candidateSeed, std::move(asked.deck), it->tried};
}

void ProvenDeals::AskNext() {
    // The most recent ask first: the panel's complexity, then what a new game deals now.
    for (auto it = _slots.rbegin(); it != _slots.rend(); ++it) {
        if (it->ready || it->tried >= MAX_CANDIDATES) continue;
        if (!_solver) _solver = std::make_unique<solver::AsyncSolver>();
        Asked asked{it->kind, _seeds.Next(), {}};
        asked.deck = Candidate(asked.kind, asked.candidateSeed);
        _solver->Start(solver::Position::FromDeal(asked.deck, asked.kind.drawThree, asked.kind.vegas),
                       limits);
        _asked = std::move(asked);
        return;
    }
}

bool ProvenDeals::DealInto(int gameSeed, const Kind& kind) {
    if (!WinnableOptions::ProvenDealsOn()) return false;
    Game* game = Game::Instance();
    if (!game) return false;
    std::optional<rules::DeckSerialized> deck;
    if (dealt && dealt->first == gameSeed && dealt->second.kind == kind) {
        deck = dealt->second.deck;  // the same game again
    } else if (ProvenDeals* maker = Instance()) {
        if (std::optional<Deal> deal = maker->Take(kind)) {
            engine::Log::Info("A proven winnable deal: seed " + std::to_string(deal->candidateSeed) +
                              " of the generator at complexity " + std::to_string(kind.complexity) +
                              ", won by the " + "solver after " + std::to_string(deal->candidates) +
                              " candidate(s)");
            deck = deal->deck;
            dealt = {gameSeed, std::move(*deal)};
        }
    }
    if (!deck) {
        engine::Log::Info("No proven winnable deal is ready yet: the generator's deal is dealt");
        return false;
    }
    GameLogic::ClearGame();
    game->deck = std::move(*deck);
    GameLogic::CheckDeck();
    return true;
}

bool ProvenDeals::TableIsProven() {
    const Game* game = Game::Instance();
    return dealt && game && game->deck && *game->deck == dealt->second.deck;
}
