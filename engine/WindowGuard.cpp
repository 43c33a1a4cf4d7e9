#include "engine/WindowGuard.h"

#include <atomic>
#include <cstdlib>

#include <SDL.h>

#ifdef QUENLOW_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>
#endif

namespace engine {

#ifdef QUENLOW_X11
namespace {

std::atomic<bool> gone{false};
Window guarded = 0;
XErrorHandler previousHandler = nullptr;
std::function<void()> connectionLost;

int OnError(Display* display, XErrorEvent* error) {
    // Once the window is gone every call SDL makes on it fails; those errors are expected.
    const bool aboutTheWindow = (error->error_code == BadWindow || error->error_code == BadDrawable) &&
                                error->resourceid == guarded;
    if (aboutTheWindow || gone) {
        gone = true;
        return 0;
    }
    return previousHandler ? previousHandler(display, error) : 0;
}

// Xlib ends the process when this returns; the quit's saving runs first.
int OnConnectionLost(Display*) {
    static std::atomic<bool> running{false};
    if (!running.exchange(true) && connectionLost) connectionLost();
    _exit(0);
}

}  // namespace

bool GuardWindow(SDL_Window* window, std::function<void()> onConnectionLost) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    guarded = info.info.x11.window;
    connectionLost = std::move(onConnectionLost);
    // After SDL's own handler is in place, which ours hands every other error to.
    previousHandler = XSetErrorHandler(OnError);
    XSetIOErrorHandler(OnConnectionLost);
    return true;
}

bool WindowGone() { return gone; }

#else

bool GuardWindow(SDL_Window*, std::function<void()>) { return false; }
bool WindowGone() { return false; }

#endif

}  // namespace engine
