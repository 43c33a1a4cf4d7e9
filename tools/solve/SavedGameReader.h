// Reads the game's saved-game files (the 66 files the game writes when it quits during a
// game) into a position for the solver, with the draw and Vegas options of the parameter
// file beside them when it is there. Read only: the files are never touched.
#pragma once

#include <optional>
#include <string>

#include "solver/Position.h"

struct SavedGameOptions {
    std::optional<bool> drawThree;  // from the parameter file, when it says
    std::optional<bool> vegas;
};

// Throws std::runtime_error naming the file and the fault.
solver::Position ReadSavedGame(const std::string& folder, SavedGameOptions& options);
