// The command line of the game.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;
    bool help = false;
    bool softwareRenderer = false;
    std::string dataDir;
    std::string script;  // a file, or "-" for standard input
    std::string logFile;
    int windowWidth = 540, windowHeight = 960;
    bool windowSizeGiven = false;

    // Parses argv; on a malformed line returns an error text instead.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Help();
};
