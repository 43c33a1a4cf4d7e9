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

    // Sinks. stderr is on by default; a file sink appends to the given path. Only a regular
    // file is a sink: the file is opened without blocking and anything else (a FIFO, a
    // device, a folder) is refused, so that a start never waits on it. False, with the
    // reason in `why` when given, when there is no file sink.
    static void SetStderr(bool on);
    static bool OpenFile(const std::string& path, std::string* why = nullptr);
    // The log of one run: the log that the file holds is kept as the previous run's (see
    // PreviousRunFile), replacing the one before, and this run's log starts empty. So the
    // folder holds two runs' logs at most, however often the game starts.
    static bool OpenRunFile(const std::string& path, std::string* why = nullptr);
    // "log.txt" -> "log.previous.txt"; a name without an extension gets ".previous".
    static std::string PreviousRunFile(const std::string& path);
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
