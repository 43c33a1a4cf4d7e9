// The interrupted game on the live table: taken off the table and stored, put back at the
// next start. The stored form itself is Saving's. A game is stored when the application
// quits, when it is sent away (a phone may end it from there), and a moment after each move,
// so that a crash, a kill or a power cut costs at most the last few seconds of play.
#pragma once

#include "engine/Routine.h"

class GameResume {
public:
    // Stores the table. Logs "Save start" and "Save End"; stops silently when the table
    // has no 52 cards. Throws std::runtime_error when a file cannot be written or the table
    // is inconsistent (see Saving::SaveGame).
    static void SaveGame();
    // Reads and checks every file, then rebuilds the 52 cards, restores the player data and
    // the options, places every card and continues the game in the state Game. Throws on a
    // missing, unreadable or inconsistent saved game; a failure found by the check leaves
    // the table as it was.
    static void LoadGame();
    // The start-up step: resumes the saved game and starts the hint timer. On any error:
    // the state Empty, a cleared table and the warning "Can't load previous game. Error: "
    // followed by the error. True when a game was resumed.
    static bool ResumeAtStartUp();
    // The quit rule: a game in Start, Game, Autocompleting or Pause is saved; Empty, Win and
    // Loss save nothing. A failed save is logged; quitting goes on.
    static void SaveOnQuit() { SaveIfInProgress(); }
    // The same rule whenever the game must be kept (an error, the application sent away):
    // true when a game was saved.
    static bool SaveIfInProgress();

    // The table changed (a move, an undo, a deal, the stock turned over). The game is saved
    // once the table has been still for SAVE_QUIET seconds, at the latest SAVE_LATEST seconds
    // after the first change not yet saved, and never twice within SAVE_INTERVAL seconds:
    // one save for a burst of moves, none while the player is busy with one, none at all
    // while the table is left alone.
    static void SaveSoon();
    // The application is sent away: the game is saved at once (the pending save with it).
    static void SaveNow();
    // A new run (a new scene) starts with nothing pending.
    static void ForgetSaves();
    static constexpr float SAVE_QUIET = 1;
    static constexpr float SAVE_LATEST = 3;
    static constexpr float SAVE_INTERVAL = 3;

    // Left-hand mode as the parameter file gives it at a resume: the flag and the piles
    // change together (mirroring twice would put the piles back on the right under a
    // left-hand flag). Throws, before anything moves, when the table lacks a pile.
    static void SetHandModeAtStart(bool leftHand);

private:
    static engine::Routine SaveWhenStill();
    // Scene times (seconds) of the first and last change not yet saved, and of the last save.
    static inline double firstChange_ = 0, lastChange_ = 0, lastSave_ = -1e9;
};
