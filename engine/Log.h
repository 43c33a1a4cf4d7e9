// The one diagnostic log: information, warning and error lines, written to stderr,
// to a file in the application data folder, and captured for tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Sinks. stderr is on by default; a file sink appends to the given path.
    static void SetStderr(bool on);
    static bool OpenFile(const std::string& path);
    static void CloseFile();

    // Capture keeps every line in memory until cleared (tests read it).
    static void StartCapture();
    static void StopCapture();
    static const std::vector<LogLine>& Captured();
    static void ClearCaptured();
    static int Count(std::string_view exactText);
    static bool Contains(std::string_view exactText) { return Count(exactText) > 0; }
};

}  // namespace engine
