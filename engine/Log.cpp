/*
 * Fans each line out to whichever sinks are on: stderr, a file and a list in memory. The sinks
 * share one state object, so a change to any of them affects every caller from the next write on.
 * Opening a file closes the one before it, checks that the path leads to a regular file, and only
 * then installs the stream that writes use. A run's log first moves the old file aside and then
 * goes through the same opening.
 */
#include "engine/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

struct LogState {
    bool toStderr = true;
    std::FILE* file = nullptr;
    bool capturing = false;
    std::vector<LogLine> captured;
};

LogState& State() {
    // Built on first use, so a line logged from another file's static initialiser finds it ready.
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
        default: return "";
    }
}

std::string NotRegular(const struct stat& info) {
    const char* kind = S_ISFIFO(info.st_mode)                           ? "a FIFO"
                       : S_ISDIR(info.st_mode)                          ? "a folder"
                       : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                       : S_ISSOCK(info.st_mode)                         ? "a socket"
                                                                        : "something else";
    return std::string("it is not a regular file but ") + kind;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.toStderr) std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(text.size()), text.data());
    if (s.file) {
        std::fprintf(s.file, "%s%.*s\n", Prefix(level), int(text.size()), text.data());
        // Without the flush, lines still in the stdio buffer would be lost in a crash.
        std::fflush(s.file);
    }
    if (s.capturing) s.captured.push_back({level, std::string(text)});
}

void Log::SetStderr(bool on) { State().toStderr = on; }

bool Log::OpenFile(const std::string& path, std::string* why) {
    // Closed before any check, so a refused path leaves no file sink, not the old one.
    CloseFile();
    auto refuse = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    struct stat info {};
    // A missing file passes, since the open below creates it.
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return refuse(NotRegular(info));
    // O_NONBLOCK: should a FIFO appear at the path meanwhile, opening it for writing would
    // otherwise wait for a reader, for ever.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return refuse(std::strerror(errno));
    // The path may have changed since the check above, so the descriptor actually opened is
    // checked too.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse(NotRegular(info));
    }
    // A regular file never blocks; the flag only mattered for the open.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The stream takes over the descriptor: closing the stream closes both.
    State().file = ::fdopen(fd, "a");
    if (!State().file) {
        ::close(fd);
        return refuse(std::strerror(errno));
    }
    return true;
}

std::string Log::PreviousRunFile(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of('.');
    // The dot must come after the first character of the name: ".log" gives ".log.previous", and
    // "a.b/log" gives "a.b/log.previous" since its dot belongs to the folder.
    if (dot == std::string::npos || dot <= nameStart) return path + ".previous";
    return path.substr(0, dot) + ".previous" + path.substr(dot);
}

bool Log::OpenRunFile(const std::string& path, std::string* why) {
    CloseFile();
    struct stat info {};
    // Only a regular file is moved aside: a FIFO or a device at the path stays as it is
    // (and is then refused by OpenFile).
    if (::lstat(path.c_str(), &info) == 0 && (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))) {
        struct stat target {};
        // A link is moved only if it leads to a regular file. The rename moves the link itself,
        // not its target.
        if (::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode))
            ::rename(path.c_str(), PreviousRunFile(path).c_str());
    }
    return OpenFile(path, why);
}

void Log::CloseFile() {
    if (State().file) std::fclose(State().file);
    State().file = nullptr;
}

void Log::StartCapture() {
    State().capturing = true;
    State().captured.clear();
}

// Lines captured so far stay readable; the next StartCapture drops them.
void Log::StopCapture() { State().capturing = false; }

const std::vector<LogLine>& Log::Captured() { return State().captured; }

void Log::ClearCaptured() { State().captured.clear(); }

int Log::Count(std::string_view exactText) {
    int n = 0;
    // Compares the bare text, without the level's prefix and whatever the level.
    for (const LogLine& line : State().captured)
        if (line.text == exactText) ++n;
    return n;
}

}  // namespace engine
