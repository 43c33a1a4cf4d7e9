// Proven winnable deals for the winning-deal share. A winnable deal is built backwards from
// a finished game and then mixed by its complexity, and the mixing can make it unwinnable
// (at complexity 40, about a quarter of the draw-one deals). With proven deals switched on
// (WinnableOptions), the share's deals are ones the solver has won: candidates from the
// same generator at the player's complexity, each solved on a worker thread within a small
// budget, until one is won. The search runs ahead of the game, so the next deal is ready
// when the player asks for it and a deal never waits for the solver; when none is ready
// yet (the options changed a moment ago), the generator's own deal is dealt, as without
// the switch.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "fx/Singleton.h"
#include "rules/DeckModel.h"
#include "rules/SeededRandom.h"
#include "solver/AsyncSolver.h"

// What a deal is proven for: the rules it is won under, and the generator's complexity.
struct ProvenDealKind {
    bool drawThree = false;
    bool vegas = false;
    int complexity = 0;
    bool operator==(const ProvenDealKind&) const = default;
};

struct ProvenDeal {
    ProvenDealKind kind;
    int candidateSeed = 0;  // the generator's seed the deal was built from
    rules::DeckSerialized deck;
    int candidates = 0;  // how many were solved to find it, this one included
};

class ProvenDeals : public engine::Component, public fx::Singleton<ProvenDeals> {
public:
    using Kind = ProvenDealKind;
    using Deal = ProvenDeal;

    // What one candidate may cost the worker. Most deals are decided in well under a
    // millisecond; one that is not decided within this is passed over.
    solver::Limits limits{CANDIDATE_MILLIS, CANDIDATE_STATES};

    void Awake() override;
    void Update() override;
    void OnDestroy() override { _solver.reset(); }

    // The kind a new game would deal now (the options and the player's complexity).
    static Kind CurrentKind();
    // Also get a deal of this kind ready (the winning-deal panel shows a complexity the player
    // may confirm). A few kinds are kept; the oldest ask is dropped first.
    void Prepare(Kind kind);
    // Takes the deal ready for that kind; none when none is ready. The next one is prepared.
    std::optional<Deal> Take(const Kind& kind);
    bool IsReady(const Kind& kind) const;
    bool IsSearching() const { return _asked.has_value(); }
    // For tools and tests, never the frame: blocks until the candidate under way is solved.
    void WaitForCandidate() const {
        if (_asked && _solver) _solver->Wait();
    }

    // The deal of a new game when the switch is on, `kind` is a deal of the share, and one is
    // ready: clears the table, leaves the deal in Game.deck and returns true. A replay of the
    // game's seed deals the same proven deal again.
    static bool DealInto(int gameSeed, const Kind& kind);
    // The game on the table is a proven deal.
    static bool TableIsProven();

    // The generator's deal for a candidate seed (its mixing drawn from the seed too, so the
    // candidate is the deal that is solved and dealt).
    static rules::DeckSerialized Candidate(const Kind& kind, int candidateSeed);

    static constexpr std::int64_t CANDIDATE_MILLIS = 50;
    static constexpr std::uint64_t CANDIDATE_STATES = 1'000'000;
    // A kind that has given no win in this many candidates rests until it is asked for again.
    static constexpr int MAX_CANDIDATES = 200;
    static constexpr std::size_t KINDS_KEPT = 3;

private:
    struct Slot {
        Kind kind;
        std::optional<Deal> ready;
        int tried = 0;
    };
    struct Asked {
        Kind kind;
        int candidateSeed = 0;
        rules::DeckSerialized deck;
    };
    Slot& SlotFor(const Kind& kind);
    void TakeAnswer();
    void AskNext();

    std::vector<Slot> _slots;  // the most recent ask last
    std::optional<Asked> _asked;
    std::unique_ptr<solver::AsyncSolver> _solver;
    rules::SeededRandom _seeds = rules::SeededRandom::FromClock();
    // The proven deal dealt last and the seed of its game, for a replay of that game.
    static inline std::optional<std::pair<int, Deal>> dealt;
};
