// The benchmark's eyes on a running game, from outside, as a player's tools would see it.
//   window_probe map OUT -- PROGRAM ARGS...
// starts the program and tells when its window appears on the display: the time from the
// exec to the X server's MapNotify of the top-level window owned by that process (its
// _NET_WM_PID) that stays mapped, on the monotonic clock. Writes "PID MILLISECONDS" to OUT
// once the window has stayed for 1.5 s (or "PID -1" after ten seconds without one), then
// waits for the program and exits with its status; the benchmark script reads OUT while
// the program runs on.
//   window_probe cpu PID
// prints the processor time the process has used so far, in seconds, to the nanosecond:
// /proc/PID/stat counts in ticks of 10 ms, too coarse for an idle game.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

// How long after a window maps the probe still watches for its replacement.
constexpr double SETTLE_MS = 1500;

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// The process that owns a window, from the property every SDL window carries; 0 if none.
long WindowPid(Display* display, Window window) {
    Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None) return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && count == 1 && format == 32)
        pid = long(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return pid;
}

// A window may be gone by the time its property is read (a first window replaced at once):
// the request fails, and the destroy that follows in the queue tells the rest.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// Waits for the next event, at most until the deadline; false when the time is up.
bool NextEvent(Display* display, XEvent& event, double deadlineMs) {
    while (XPending(display) == 0) {
        double left = deadlineMs - NowMs();
        if (left <= 0) return false;
        int fd = ConnectionNumber(display);
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        timeval wait{long(left / 1000), long(left * 1000) % 1000000};
        select(fd + 1, &set, nullptr, nullptr, &wait);
    }
    XNextEvent(display, &event);
    return true;
}

int Cpu(const char* pidText) {
    clockid_t clock{};
    timespec t{};
    if (clock_getcpuclockid(pid_t(std::atol(pidText)), &clock) != 0 || clock_gettime(clock, &t) != 0) {
        std::fprintf(stderr, "window_probe: no such process %s\n", pidText);
        return 1;
    }
    std::printf("%.6f\n", double(t.tv_sec) + double(t.tv_nsec) * 1e-9);
    return 0;
}

int Map(char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_probe: no display\n");
        return 2;
    }
    XSetErrorHandler(&IgnoreErrors);
    // Every top-level window is a child of the root: its map is a substructure event there.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const double start = NowMs();
    pid_t child = fork();
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(argv[4], argv + 4);
        std::perror("window_probe: exec");
        _exit(127);
    }
    // A renderer that needs another kind of window (OpenGL) makes SDL replace the first one
    // at once: what counts is the window that stays, so the watch goes on a while after a
    // map, and a window unmapped or destroyed meanwhile is forgotten.
    std::map<Window, double> mapped;
    double firstMap = -1;
    XEvent event;
    while (NextEvent(display, event, firstMap < 0 ? start + 10000 : firstMap + SETTLE_MS)) {
        if (event.type == MapNotify && !event.xmap.override_redirect) {
            // The property is set before the window is mapped; a window of another client
            // (none should be on the benchmark's display) does not count.
            long pid = WindowPid(display, event.xmap.window);
            if (pid != 0 && pid != long(child)) continue;
            mapped.emplace(event.xmap.window, NowMs() - start);
            if (firstMap < 0) firstMap = NowMs();
        } else if (event.type == UnmapNotify) {
            mapped.erase(event.xunmap.window);
        } else if (event.type == DestroyNotify) {
            mapped.erase(event.xdestroywindow.window);
        }
    }
    double mappedMs = -1;
    for (auto& [window, ms] : mapped)
        if (mappedMs < 0 || ms < mappedMs) mappedMs = ms;
    if (FILE* out = std::fopen(argv[2], "w")) {
        std::fprintf(out, "%ld %.1f\n", long(child), mappedMs);
        std::fclose(out);
    }
    XCloseDisplay(display);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "cpu") == 0) return Cpu(argv[2]);
    if (argc >= 5 && std::strcmp(argv[1], "map") == 0 && std::strcmp(argv[3], "--") == 0) return Map(argv);
    std::fprintf(stderr, "usage: window_probe map OUT -- PROGRAM ARGS... | window_probe cpu PID\n");
    return 2;
}
