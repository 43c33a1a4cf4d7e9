// The game's static state (the game state, the move counter, the undo history, the options
// of the running game...) as a fresh run of the application has it. Building the scene
// starts from it, so every scene - the one of a run, each one of a test - starts clean.
#pragma once

void StartFreshRun();
