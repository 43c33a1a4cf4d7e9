// What the display server may do to the window behind the game's back. Under X, Xlib ends
// the process on the first error it is sent (the window destroyed by another client, the
// server going away), so an interrupted game would be lost without a save. Guarded, a window
// destroyed from outside reads as a request to quit, and a lost connection runs the quit's
// saving before the process ends.
#pragma once

#include <functional>

struct SDL_Window;

namespace engine {

// Installs the guard for the window (only where the window is an X window; elsewhere it
// does nothing and returns false). `onConnectionLost` runs once, when the connection to the
// display breaks; the process then ends, as it must without a display.
bool GuardWindow(SDL_Window* window, std::function<void()> onConnectionLost);
// True once the display server has reported the window as gone.
bool WindowGone();

}  // namespace engine
