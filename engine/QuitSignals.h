// The signals that ask a program to end (SIGTERM from a system shutting down or a service
// manager, SIGINT from Ctrl-C, SIGHUP from a closed terminal) become a request the main
// loop sees, so that the game quits as from its own menu: the game in progress is saved and
// the process ends normally. A second signal while the first is still being handled ends
// the process at once, as an impatient hand expects.
#pragma once

namespace engine {

class QuitSignals {
public:
    // Takes the three signals over (SDL's own handling of two of them included). Before the
    // application starts.
    static void Install();
    // The signal received, or 0. Safe to poll every frame.
    static int Received();
    // Forgets a received signal (tests).
    static void Clear();
};

}  // namespace engine
