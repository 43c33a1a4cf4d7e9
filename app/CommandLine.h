// The command line of the game.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/RendererChoice.h"

struct CommandLine {
    bool headless = false;
    bool help = false;
    // --software and --gpu force what draws; by default it follows what the machine has.
    engine::RendererChoice::Preference renderer = engine::RendererChoice::Preference::Automatic;
    std::string dataDir;
    std::string script;  // a file, or "-" for standard input
    std::string logFile;
    int windowWidth = 540, windowHeight = 960;

    // Parses argv; on a malformed line returns an error text instead.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Help();
};
