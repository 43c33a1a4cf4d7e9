#include "engine/SystemOpen.h"

#include <chrono>
#include <thread>

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include "engine/Log.h"

extern char** environ;

namespace engine {
namespace {

// How long an opener may take to fail. One that is still running after this has found
// something to open the address with; the frame it costs is spent only on a button press.
constexpr auto FAILURE_WINDOW = std::chrono::milliseconds(400);
constexpr auto POLL = std::chrono::milliseconds(5);

}  // namespace

bool OpenWithProgram(const std::string& program, const std::string& address) {
    pid_t child = 0;
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(address.c_str()), nullptr};
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("Cannot start " + program + " to open " + address);
        return false;
    }
    const auto until = std::chrono::steady_clock::now() + FAILURE_WINDOW;
    for (;;) {
        int status = 0;
        pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
            Log::Warning(program + " could not open " + address);
            return false;
        }
        if (ended < 0) return true;  // reaped elsewhere: it started, which is all we know
        if (std::chrono::steady_clock::now() >= until) break;
        std::this_thread::sleep_for(POLL);
    }
    // Still running: it has the address. Someone must collect its exit, or it lingers.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

bool OpenWithSystem(const std::string& address) {
#if defined(__linux__) && !defined(__ANDROID__)
    return OpenWithProgram("xdg-open", address);
#else
    if (SDL_OpenURL(address.c_str()) != 0) {
        Log::Warning("Cannot open " + address + ": " + SDL_GetError());
        return false;
    }
    return true;
#endif
}

}  // namespace engine
