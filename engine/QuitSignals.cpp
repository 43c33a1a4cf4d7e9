#include "engine/QuitSignals.h"

#include <atomic>
#include <csignal>

#include <SDL.h>
#include <signal.h>

namespace engine {
namespace {

volatile std::sig_atomic_t g_received = 0;

extern "C" void OnQuitSignal(int signal) {
    if (g_received != 0) {
        // Asked twice: the default action, now.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_received = signal;
}

}  // namespace

void QuitSignals::Install() {
    // SDL would turn SIGINT and SIGTERM into its quit event, but only with a window, and
    // leave SIGHUP to end the process unsaved.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a script read from a pipe is waiting in read(), which must return so
    // that the driver sees the request.
    action.sa_flags = 0;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

int QuitSignals::Received() { return int(g_received); }

void QuitSignals::Clear() { g_received = 0; }

}  // namespace engine
