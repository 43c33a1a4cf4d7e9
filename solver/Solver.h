// The solver: a complete search of a Klondike position with every card known. It answers
// Won with the steps of a solution, Lost when no sequence of legal moves wins, or
// Undecided when the budget of time or positions runs out (or the search is cancelled).
//
// Three searches take turns on one budget. A best-first search over a streamlined set of
// moves looks for a win, the position with the fewest face-down cards first; then short
// looks of the same kind, each with its own random tie-break, are restarted again and again
// (each alone for a while at the start, then together on about a fifth of the budget). A
// depth-first walk of every position the game's
// rules reach, each visited once (a table of hashed positions, columns taken in any order,
// so that positions that differ only in the order of their columns count as one), finds
// wins and proves losses. Cards that no other card can still need go home at once; the
// stock and the waste are treated as the cards a run of draws can reach, so drawing is
// never a move of its own; moves that can never help are left out, and a move made only
// for the next one (a shift, an emptied column, drawing one without a limit a card laid
// from the talon or brought down from its foundation) must be followed by it. Every
// pruning of the walk keeps it complete, so Lost is a proof, up to the chance of two
// positions sharing a 62-bit hash (about one in ten million for a search of a million
// positions).
//
// Before the depth-first walk searches a position's moves, the position may be proven lost
// from the cards alone (cards that block each other for good, DeadEnd.h), asked where a
// move turned a card over or took one from the talon.
//
// Memory grows with the positions searched, some 25 bytes each: a budget of a million
// positions takes about 30 MB, the default four million about 100 MB. One core searches
// some 2.1 (drawing three) to 2.3 (drawing one) million positions a second, so a budget of
// a second stops on the time before the default count of positions.
//
// On the game's random deals, a second each: drawing one 98.1 % are decided (won or proven
// lost), drawing three 94.3 %; the rest need from a few million to well over forty million
// positions (quenlow-solve --batch, see the README).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "solver/Position.h"
#include "solver/SolutionStep.h"

namespace solver {

enum class Verdict { Won, Lost, Undecided, Invalid };

// "won", "lost", "undecided", "invalid".
const char* VerdictName(Verdict verdict);

struct Limits {
    std::int64_t maxMillis = 1000;        // 0 for no time limit
    std::uint64_t maxStates = 4'000'000;  // distinct positions; 0 for no limit (memory grows with it)
};

struct Result {
    Verdict verdict = Verdict::Undecided;
    // For Won: the steps from the position to the won table, draws and turn-overs included,
    // each one legal where it stands; replayed in order they win the game.
    std::vector<SolutionStep> solution;
    std::uint64_t states = 0;  // distinct positions searched
    double seconds = 0;
    bool cancelled = false;  // Undecided because `cancel` was raised
    std::string error;       // for Invalid: what is wrong with the position
};

// Runs on the calling thread. `cancel`, when given, is read between positions: raising it
// ends the search within a few microseconds with Undecided.
Result Solve(const Position& position, const Limits& limits = {}, const std::atomic<bool>* cancel = nullptr);

}  // namespace solver
