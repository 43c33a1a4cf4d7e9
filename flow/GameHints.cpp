// Hints: the idle timer and the search for the next useful move.
#include "flow/Game.h"

void Game::StartHintTimer() { isHintTimerWorking = true; }

void Game::StopHintTimer() { isHintTimerWorking = false; }
