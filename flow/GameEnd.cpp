// The end of a game: the win check after every move and the time-attack loss.
#include "flow/Game.h"

void Game::CheckForWin() {}

void Game::TimeAttackLoss() { state = State::Loss; }
