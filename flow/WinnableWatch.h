// "Can this deal still be won?" After the deal and after every move the solver looks at the
// table on a worker thread of its own; the frame only reads a finished answer, once per
// frame, and never waits for one. When the table is proven lost, a quiet line says so, with
// two small buttons: a new deal, and an undo back to the last position that could still be
// won. The line's switch (WinnableOptions) turns the whole look off. The player who never
// looks at the line sees nothing else change: no pop-up, no sound, no blocked press.
#pragma once

#include <memory>
#include <optional>

#include "engine/Graphics.h"
#include "engine/SceneObject.h"
#include "flow/WinnableLedger.h"
#include "fx/Singleton.h"
#include "rules/DeckModel.h"
#include "solver/AsyncSolver.h"
#include "solver/SolutionStep.h"

class WinnableWatch : public engine::Component, public fx::Singleton<WinnableWatch> {
public:
    using Answer = WinnableLedger::Answer;

    // The line, set by the scene: its object (shown only while the table is lost), its text,
    // and the undo button, shown only when a winnable position is known to undo to.
    engine::SceneObject* line = nullptr;
    engine::Text* lineText = nullptr;
    engine::SceneObject* undoButton = nullptr;

    // What one look may spend. Most positions are decided in well under a millisecond; the
    // cap on positions also caps the memory of a look (about 8 bytes a position, doubled).
    solver::Limits limits{LOOK_MILLIS, LOOK_STATES};

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // What is known of the table as the watch last saw it.
    Answer CurrentAnswer() const { return _settled ? _ledger.Current() : Answer::Unknown; }
    // The solver is at work on the table (or on an earlier position of the line of play).
    bool IsLooking() const { return _looking; }
    bool LineShown() const { return line && line->ActiveSelf(); }
    // The depth of the undo history that the undo button goes back to.
    std::optional<int> UndoDepth() const;
    const WinnableLedger& Ledger() const { return _ledger; }

    // The line's buttons.
    void UndoToWinnable();
    void NewDeal();

    // For the driver and tests, never the frame: blocks until the solve under way has its
    // answer (the next frame takes it).
    void WaitForLook() const {
        if (_looking && _solver) _solver->Wait();
    }

    // The first step of a solution from the table as it is at this moment, when the solver
    // has found one from exactly this position.
    std::optional<solver::SolutionStep> NextSolutionStep() const;

    static constexpr std::int64_t LOOK_MILLIS = 2000;
    static constexpr std::uint64_t LOOK_STATES = 1'500'000;
    static constexpr const char* LOST_TEXT = "This deal can no longer be won";
    static constexpr const char* DEAL_LOST_TEXT = "This deal cannot be won";

private:
    // What changes with every move, draw, turn-over, undo and deal: cheap to read each frame,
    // so that the table itself is read only when it has changed.
    struct Signature {
        bool settled = false;
        int history = 0;
        int moves = 0;
        int turnOvers = 0;
        bool drawThree = false;
        bool vegas = false;
        std::array<int, 13> piles{};
        bool operator==(const Signature&) const = default;
    };
    Signature ReadSignature() const;
    void Look(const Signature& now);
    void Ask(const solver::Position& position);
    void StopLooking();
    void TakeAnswer();
    void ShowLine();

    std::unique_ptr<solver::AsyncSolver> _solver;
    std::optional<solver::Position> _asked;  // what the solve under way is about
    bool _looking = false;
    bool _settled = false;
    std::optional<Signature> _seen;
    rules::DeckSerialized _deck;  // the deal the ledger is about
    WinnableLedger _ledger;
};
