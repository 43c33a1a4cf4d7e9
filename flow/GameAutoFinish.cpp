// Auto-finish: the offer when a game is decided, and the cards flying home.
#include "flow/Game.h"

void Game::CheckForAutoFinish() {}
