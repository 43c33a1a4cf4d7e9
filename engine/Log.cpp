#include "engine/Log.h"

#include <cstdio>

namespace engine {
namespace {

struct LogState {
    bool toStderr = true;
    std::FILE* file = nullptr;
    bool capturing = false;
    std::vector<LogLine> captured;
};

LogState& State() {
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

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.toStderr) std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(text.size()), text.data());
    if (s.file) {
        std::fprintf(s.file, "%s%.*s\n", Prefix(level), int(text.size()), text.data());
        std::fflush(s.file);
    }
    if (s.capturing) s.captured.push_back({level, std::string(text)});
}

void Log::SetStderr(bool on) { State().toStderr = on; }

bool Log::OpenFile(const std::string& path) {
    CloseFile();
    State().file = std::fopen(path.c_str(), "a");
    return State().file != nullptr;
}

void Log::CloseFile() {
    if (State().file) std::fclose(State().file);
    State().file = nullptr;
}

void Log::StartCapture() {
    State().capturing = true;
    State().captured.clear();
}

void Log::StopCapture() { State().capturing = false; }

const std::vector<LogLine>& Log::Captured() { return State().captured; }

void Log::ClearCaptured() { State().captured.clear(); }

int Log::Count(std::string_view exactText) {
    int n = 0;
    for (const LogLine& line : State().captured)
        if (line.text == exactText) ++n;
    return n;
}

}  // namespace engine
